#pragma once

#include "chromaticity/Plane.h"

#include <array>

namespace chromamatch {

// The corners of the quadrilateral that the plane's gamut test bounds, in
// (u', v'), in order around it: edges 1 and 4, 1 and 2, 2 and 3, 3 and 4.
std::array<UvChromaticity, 4> GamutCorners();

}  // namespace chromamatch
