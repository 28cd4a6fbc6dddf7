#pragma once

#include "record/ColourTriple.h"

// The stimulus generator as the experiment uses it.
class StimulusDevice {
public:
    virtual ~StimulusDevice() = default;
    // Negative: the device cannot be used.
    virtual int OpenStimulusDevice() = 0;
    virtual void ConfigureStimulusDevice() = 0;
    // Shows a disc of the colour; the device reads the triple at this address.
    virtual void ShowStimulusColour(const ColourTriple& colour) = 0;
};
