#pragma once

#include <array>

namespace chromamatch {

// The display gamut on the plane: a convex quadrilateral bounded by four
// lines planeY = slope * planeX + offset in plane pixels. In doubles these
// decimal coefficients agree with exact arithmetic on every plane pixel.
struct GamutEdge {
    double slope;
    double offset;
    bool gamutAbove;  // the gamut lies strictly above the line, else strictly below

    // The line's row at a plane column, in the one rounding that the gamut
    // test and the gamut's columns share.
    double RowAt(double planeX) const { return slope * planeX + offset; }
};

// In order around the quadrilateral: each edge meets the next, the last the first.
inline constexpr std::array<GamutEdge, 4> GamutEdges{{
    {-6.6286, 1601.3, true},
    {-0.3425, 488.62, true},
    {1.3663, -63.308, true},
    {-0.1331, 678.91, false},
}};

}  // namespace chromamatch
