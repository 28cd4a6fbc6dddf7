#pragma once

#include "chromaticity/UtcClock.h"
#include "experiment/ReferenceWhite.h"

#include <optional>

// A plane pixel (each coordinate 0 to 767) and its chromaticity.
struct StartPoint {
    int planeX;
    int planeY;
    double u;
    double v;
};

// A random plane pixel in the gamut and outside the tolerance circle of the
// white, drawn with the generator seeded from the clock at every attempt.
// Empty when no such pixel exists.
std::optional<StartPoint> DrawStartPoint(const ReferenceWhite& white, UtcClock& clock);
