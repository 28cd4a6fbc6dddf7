#pragma once

#include "plot/CovarianceEllipse.h"
#include "record/ReferenceWhite.h"
#include "record/Sample.h"

#include <span>
#include <vector>

namespace chromamatch {

// The samples of one preset number, as the plot shows them together.
struct PresetGroup {
    int preset;
    std::vector<Sample> samples;  // in recording order
    std::vector<ReferenceWhite> whites;  // distinct whites recorded with them, first seen first
    PointStatistics chosen;  // of the chosen points
};

// One group for each preset number that has samples, in increasing number.
std::vector<PresetGroup> GroupByPreset(std::span<const Sample> samples);

}  // namespace chromamatch
