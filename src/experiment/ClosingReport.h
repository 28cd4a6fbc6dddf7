#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

// The report written by the report key and before every close of the
// console, so that however a session ends its samples are kept.
inline constexpr const char* ClosingReportFile = "data.txt";

// Replaces ClosingReportFile with the report of the record as it stands.
// Throws IoError when the file cannot be written.
void WriteClosingReport(const ExperimentState& state, const World& world);

}  // namespace chromamatch
