#pragma once

#include "verify/Colorimetry.h"

namespace chromamatch {

// What the display shows for a colour: the monitor's device RGB (each
// channel 0..1, before any calibration curves) and whether the colour lay
// outside the monitor's gamut and was clipped.
struct ShownColour {
    double r = 0;
    double g = 0;
    double b = 0;
    bool clipped = false;
};

// The stimulus display as the verification uses it: the disc at its usual
// size with a centring mark for the instrument, the rest black.
class VerifyDisplay {
public:
    virtual ~VerifyDisplay() = default;
    // What showing the colour (CIE 1931 x, y, Y in cd/m2) would show, without
    // showing it.
    virtual ShownColour Convert(const XyY& colour) = 0;
    // Shows the disc in the colour and returns once a frame with it has
    // reached the screen.
    virtual ShownColour Show(const XyY& colour) = 0;
    // Lets the given time pass with the display kept up to date.
    virtual void Wait(double seconds) = 0;
    // The monitor white's luminance, cd/m2: RGB (1, 1, 1).
    virtual double WhiteLuminance() const = 0;
};

}  // namespace chromamatch
