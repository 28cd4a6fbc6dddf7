#pragma once

#include "experiment/ExperimentState.h"
#include "report/LocalDateTime.h"
#include "report/RegionalSettings.h"

#include <string>
#include <vector>

// Count, mean and population standard deviation of chosenU and chosenV over
// the recorded samples of one preset number; all zero when it has none.
struct PresetStatistics {
    int count;
    double meanU;
    double meanV;
    double sdU;
    double sdV;
};

PresetStatistics ComputePresetStatistics(const ExperimentState& state, int preset);

// The report's lines without their CR LF ends: time stamp, header, one row per
// sample, the rule, the summary header and one summary row per preset number.
std::vector<std::string> BuildReport(const ExperimentState& state, const LocalDateTime& now,
                                     const RegionalSettings& regional);
