#pragma once

#include "experiment/StimulusDevice.h"

// The stimulus device over the stimulus generator library, with the calls
// and arguments the original set-up makes.
class VsgStimulusDevice : public StimulusDevice {
public:
    int OpenStimulusDevice() override;
    void ConfigureStimulusDevice() override;
    bool ShowStimulusColour(const ColourTriple& colour) override;
};
