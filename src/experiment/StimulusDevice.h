#pragma once

#include "record/ColourTriple.h"

namespace chromamatch {

// The stimulus generator as the experiment uses it.
class StimulusDevice {
public:
    virtual ~StimulusDevice() = default;
    // Negative: the device cannot be used.
    virtual int OpenStimulusDevice() = 0;
    virtual void ConfigureStimulusDevice() = 0;
    // Shows a disc of the colour; the device reads the triple at this address.
    // True when the monitor shows the colour exactly, false when it had to
    // clip it to its gamut.
    virtual bool ShowStimulusColour(const ColourTriple& colour) = 0;
};

}  // namespace chromamatch
