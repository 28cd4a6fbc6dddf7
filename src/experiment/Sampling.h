#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

// The report rewritten at every fifth sample.
inline constexpr const char* RunningReportFile = "asvdata.txt";

// A click: records the chosen chromaticity as one sample. Throws
// ExperimentError when the table is full or no start point exists, and
// IoError when RunningReportFile cannot be written (the sample stays recorded).
void RecordSample(ExperimentState& state, const World& world);

}  // namespace chromamatch
