#pragma once

#include "MonitorProfile.h"
#include "Types.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vsgv8 {

// CIE 1931 xyY in cd/m2 to the stimulus monitor's RGB, through its ICC
// profile with Little CMS. The transform is built once, here.
class ColourConverter {
public:
    // On a profile that cannot be used, returns null and names the cause in
    // `error`.
    static std::unique_ptr<ColourConverter> Create(
        const MonitorProfile& profile, double whiteLuminance, std::string& error);
    ~ColourConverter();
    ColourConverter(const ColourConverter&) = delete;
    ColourConverter& operator=(const ColourConverter&) = delete;

    // (x, y) must have y > 0 unless Y is 0; every value finite, Y >= 0.
    // The result is the RGB the monitor is driven with (before any
    // calibration curves of the video card), the one place where both paths
    // below end.
    Conversion FromXyY(double x, double y, double luminance) const;

    double WhiteLuminance() const { return whiteLuminance_; }

    // With a forward table: its light (PCS XYZ) of a drive RGB, for a dither
    // that mixes levels by the light they give. Empty with matrix and
    // curves, whose light is separable and smooth within a level, so that
    // mixing by level value already gives the colour (within 3e-6 u'v').
    std::function<XyzColour(Rgb drive)> ForwardLight() const;

private:
    // Matrix and curves, evaluated and inverted in doubles (TableModel),
    // clipped per channel; clipped when the RGB misses the colour by more
    // than 1e-4 of its X + Y + Z.
    Conversion ThroughMatrix(XyzColour pcs) const;
    // A forward table: the RGB whose forward image is the colour, found
    // numerically (TableInversion); clipped when there is none in 0..1.
    // `luminance`: the colour's Y relative to the monitor white's, which a
    // clip keeps (the adaptation to the connection space changes Y).
    Conversion ThroughTable(XyzColour pcs, double luminance) const;

    struct Handles;
    ColourConverter(std::unique_ptr<Handles> handles, const std::array<double, 9>& adaptation, double whiteLuminance);

    std::unique_ptr<Handles> handles_;
    std::array<double, 9> adaptation_;  // monitor-white-relative XYZ to D50 PCS XYZ, row-major
    double whiteLuminance_;
};

// Clips each channel of a monitor RGB to 0..1 and says whether any lay
// outside by more than 1e-4. NaN counts as outside and becomes 0.
Conversion ClipToMonitor(Rgb rgb);

}  // namespace vsgv8
