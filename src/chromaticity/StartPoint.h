#pragma once

#include "record/ReferenceWhite.h"

#include <functional>
#include <optional>

namespace chromamatch {

// A plane pixel (each coordinate 0 to 767) and its chromaticity.
struct StartPoint {
    int planeX;
    int planeY;
    double u;
    double v;
};

// Reads a clock: the time of day in UTC, milliseconds since midnight.
using MillisecondsSinceMidnight = std::function<int()>;

// A random plane pixel in the gamut and outside the tolerance circle of the
// white, drawn with the generator seeded from the clock at every attempt.
// Empty when no such pixel exists.
std::optional<StartPoint> DrawStartPoint(const ReferenceWhite& white, const MillisecondsSinceMidnight& clock);

}  // namespace chromamatch
