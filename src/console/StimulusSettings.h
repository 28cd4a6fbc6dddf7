#pragma once

#include "settings/EffectiveSettings.h"
#include "stimulus/StimulusConfiguration.h"

namespace chromamatch {

// The stimulus device's configuration from the settings in force, which were
// checked when they were resolved: the one place the program passes its
// settings to the stimulus library.
StimulusConfiguration StimulusConfigurationOf(const EffectiveSettings& settings);

}  // namespace chromamatch
