#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"
#include "report/LocalDateTime.h"
#include "report/RegionalSettings.h"

#include <string>
#include <vector>

namespace chromamatch {

// The report's lines of the record as it stands (its recorded samples and
// its preset slots), stamped with the given local time.
std::vector<std::string> RecordReport(
    const ExperimentState& state, const LocalDateTime& now, const RegionalSettings& regional);

// Replaces the named report file with the record's report, stamped with the
// local time and written with the regional settings of this moment. Throws
// IoError when the file cannot be written.
void WriteRecordReport(const ExperimentState& state, const World& world, const std::string& fileName);

}  // namespace chromamatch
