#pragma once

#include "verify/VerifyDisplay.h"

#include <string>

namespace chromamatch {

// The verification's display over the stimulus library, as the program's
// own stimulus device draws it: the disc of 935 pixels at the page's centre
// in palette entry 1, CIE 1931 colours, and a centring mark for the
// instrument, four black dots around the centre outside any instrument's
// aperture. Needs the program's QGuiApplication; every call from its thread.
class VsgVerifyDisplay : public VerifyDisplay {
public:
    VsgVerifyDisplay() = default;
    ~VsgVerifyDisplay() override;
    VsgVerifyDisplay(const VsgVerifyDisplay&) = delete;
    VsgVerifyDisplay& operator=(const VsgVerifyDisplay&) = delete;

    // Opens the stimulus library with the settings in force; the empty text
    // on success, else the cause.
    std::string Open();

    ShownColour Convert(const XyY& colour) override;
    ShownColour Show(const XyY& colour) override;
    void Wait(double seconds) override;
    double WhiteLuminance() const override { return whiteLuminance_; }

private:
    ShownColour Shown(int index) const;

    bool open_ = false;
    XyY last_{-1, -1, -1};  // the colour last shown
    double whiteLuminance_ = 0;
};

}  // namespace chromamatch
