#pragma once

#include "chromaticity/Plane.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace chromamatch {

// The profile cannot be read, is not an RGB profile, or gives no outline.
class MonitorProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The chromaticities the monitor that an ICC profile describes can show at
// `relativeLuminance` of its white's (0 < Y < 1), as a closed outline in
// CIE 1976 (u', v') ordered around the white; traced through the profile's
// forward model (RGB to XYZ, relative colorimetric) and adapted back from
// the D50 connection space to the monitor's own white, as the stimulus
// library adapts the colours it shows. An empty path takes built-in sRGB.
std::vector<UvChromaticity> MonitorGamutOutline(const std::string& profilePath, double relativeLuminance);

}  // namespace chromamatch
