#pragma once

#include "stimulus/StimulusConfiguration.h"
#include "stimulus/StimulusFacts.h"
#include "stimulus/VsgLibrary.h"

#include <cstdint>
#include <functional>
#include <string>

namespace chromamatch {

// The display a verification measures, over the stimulus generator library
// as the program's own stimulus device draws it: the disc of the device's
// diameter at the page's centre, CIE 1931 colours, the rest black, and a
// centring mark for the instrument, four black dots around the centre
// outside any instrument's aperture. One at a time, from the thread that
// runs the library's window.
class VsgVerificationDisc {
public:
    // The monitor's device RGB the library gives a colour, each channel 0..1
    // before any calibration curves, and whether the colour lay outside the
    // monitor's gamut and was clipped.
    struct Rgb {
        double r = 0;
        double g = 0;
        double b = 0;
        bool clipped = false;
    };
    // Lets the given time in seconds pass with the library's window kept up
    // to date (its event loop running).
    using Pause = std::function<void(double seconds)>;

    VsgVerificationDisc(StimulusConfiguration configuration, StimulusWarning warn, Pause pause);
    ~VsgVerificationDisc();
    VsgVerificationDisc(const VsgVerificationDisc&) = delete;
    VsgVerificationDisc& operator=(const VsgVerificationDisc&) = delete;

    // Passes the configuration to the library, opens it and draws the disc
    // and the mark. Returns 0 or the library's negative code; LastError()
    // says why.
    std::int32_t Open();

    // The RGB that showing (x, y, Y in cd/m2) would give, without showing it.
    Rgb Convert(double x, double y, double luminance);
    // Shows the disc in (x, y, Y) and returns once a frame painted after the
    // change has reached the screen (at once for the colour already shown,
    // and for an output without a window).
    Rgb Show(double x, double y, double luminance);

    // The monitor white's luminance in force, cd/m2; 0 before Open.
    double WhiteLuminance() const { return whiteLuminance_; }
    std::string LastError() const { return LastVsgError(); }
    StimulusFacts Facts() const { return VsgFacts(); }

private:
    Rgb Shown(std::int32_t index) const;

    StimulusConfiguration configuration_;
    StimulusWarning warn_;
    Pause pause_;
    bool open_ = false;
    double whiteLuminance_ = 0;
    bool anyShown_ = false;
    double lastX_ = 0, lastY_ = 0, lastLuminance_ = 0;  // the colour last shown
};

}  // namespace chromamatch
