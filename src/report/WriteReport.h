#pragma once

#include "experiment/ExperimentState.h"
#include "report/LocalDateTime.h"
#include "report/RegionalSettings.h"

#include <string>

// Builds the report of the state with the clock's reading of this moment and
// replaces the named file with it (SaveLines). Throws IoError.
void WriteReport(const std::string& fileName, const ExperimentState& state, LocalClock& clock,
                 const RegionalSettings& regional);
