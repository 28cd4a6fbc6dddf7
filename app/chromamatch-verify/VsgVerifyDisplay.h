#pragma once

#include "stimulus/VsgVerificationDisc.h"
#include "verify/VerifyDisplay.h"

namespace chromamatch {

// The verification's display over the stimulus folder's verification disc.
// Needs the program's QGuiApplication; every call from its thread.
class VsgVerifyDisplay : public VerifyDisplay {
public:
    VsgVerifyDisplay(StimulusConfiguration configuration, StimulusWarning warn);

    VsgVerificationDisc& Disc() { return disc_; }

    ShownColour Convert(const XyY& colour) override;
    ShownColour Show(const XyY& colour) override;
    // Runs Qt's event loop for the time, so that the library's window is
    // painted and the frame it shows reaches the screen.
    void Wait(double seconds) override;
    double WhiteLuminance() const override { return disc_.WhiteLuminance(); }

private:
    VsgVerificationDisc disc_;
};

}  // namespace chromamatch
