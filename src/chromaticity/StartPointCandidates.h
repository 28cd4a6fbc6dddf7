#pragma once

#include "chromaticity/StartPoint.h"
#include "record/ReferenceWhite.h"

#include <vector>

namespace chromamatch {

// Every plane pixel inside the gamut (61,585 of them) with its chromaticity,
// built once. The first and last gamut row of every column come first: the
// pixels farthest from any white lie on that outline, so searches for a pixel
// outside a large tolerance circle end early.
const std::vector<StartPoint>& GamutPixels();

// A start point may be drawn at a gamut pixel outside the circle of the white.
bool IsStartPointCandidate(const StartPoint& pixel, const ReferenceWhite& white);

// Whether any gamut pixel lies outside the white's tolerance circle. Exact:
// it stops at the first such pixel and otherwise tests all of them, each with
// InCircle as the draw does (a quarter of a millisecond when the circle
// covers the gamut).
bool AnyStartPointCandidate(const ReferenceWhite& white);

// All candidates for the white, in the order of GamutPixels.
std::vector<StartPoint> StartPointCandidates(const ReferenceWhite& white);

}  // namespace chromamatch
