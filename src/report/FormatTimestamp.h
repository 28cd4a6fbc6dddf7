#pragma once

#include "report/LocalDateTime.h"
#include "report/RegionalSettings.h"

#include <string>

namespace chromamatch {

// The report's first line: the regional short date, then, unless the time is
// 00:00:00, a blank and the time cut to the whole second.
std::string FormatTimestamp(const LocalDateTime& t, const RegionalSettings& regional);

}  // namespace chromamatch
