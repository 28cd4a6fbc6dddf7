#pragma once

#include "chromaticity/Plane.h"
#include "record/Sample.h"

#include <vector>

namespace chromamatch {

// Two runs of one observer about one white: presets 1 and 2, then preset 1
// again. Each row stores the start drawn at its click, where the next trial
// begins; StartsB are run B's own trial starts, apart from those.
inline const std::vector<Sample> RunA = {
    {0.31, 0.41, 0.200, 0.470, 0.205, 0.48, 0.01, 1},
    {0.32, 0.42, 0.212, 0.462, 0.205, 0.48, 0.01, 1},
    {0.33, 0.43, 0.190, 0.481, 0.205, 0.48, 0.01, 2},
    {0.34, 0.44, 0.186, 0.483, 0.205, 0.48, 0.01, 2},
};
inline const std::vector<Sample> RunB = {
    {0.25, 0.45, 0.203, 0.474, 0.205, 0.48, 0.01, 1},
    {0.26, 0.46, 0.196, 0.468, 0.205, 0.48, 0.01, 1},
    {0.27, 0.47, 0.209, 0.476, 0.205, 0.48, 0.01, 1},
};
inline const std::vector<UvChromaticity> StartsB = {{0.24, 0.44}, {0.25, 0.45}, {0.26, 0.46}};

}  // namespace chromamatch
