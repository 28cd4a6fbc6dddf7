#pragma once

#include "chromaticity/Plane.h"
#include "chromaticity/StartPoint.h"
#include "record/ReferenceWhite.h"

#include <array>
#include <vector>

namespace chromamatch {

// The rows of one plane column that lie in the gamut, first to last; none
// when first > last. The gamut is convex, so they are one run.
struct GamutColumn {
    int first;
    int last;
};

// The gamut's run in every plane column, exactly the pixels InGamut accepts,
// found from the edges' rows without testing the pixels one by one.
const std::array<GamutColumn, PlaneSize>& GamutColumns();

// Every plane pixel inside the gamut (61,585 of them) with its chromaticity,
// built once. The first and last gamut row of every column come first: the
// pixels farthest from any white lie on that outline, so searches for a pixel
// outside a large tolerance circle end early.
const std::vector<StartPoint>& GamutPixels();

// A start point may be drawn at a gamut pixel outside the circle of the white.
bool IsStartPointCandidate(const StartPoint& pixel, const ReferenceWhite& white);

// Whether any gamut pixel lies outside the white's tolerance circle, tested
// with InCircle as the draw does. Exact, from the first and last pixel of
// each column alone (1,500 tests at most, and no list of the gamut).
bool AnyStartPointCandidate(const ReferenceWhite& white);

// All candidates for the white, in the order of GamutPixels.
std::vector<StartPoint> StartPointCandidates(const ReferenceWhite& white);

}  // namespace chromamatch
