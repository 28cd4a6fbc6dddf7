#pragma once

#include "chromaticity/Plane.h"

#include <span>

namespace chromamatch {

// One point of the spectral locus: the chromaticity of monochromatic light.
struct LocusPoint {
    int wavelength;  // nm
    double x;
    double y;
};

// The spectral locus of the CIE 1931 2-degree standard observer from 380 to
// 700 nm in 5 nm steps, CIE 1931 (x, y), in increasing wavelength.
std::span<const LocusPoint> SpectralLocus();

}  // namespace chromamatch
