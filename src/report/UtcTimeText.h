#pragma once

#include "report/JournalRow.h"

#include <string>

namespace chromamatch {

// "2026-03-14T09:05:07.250Z".
std::string FormatUtcTime(UtcTime time);

// The journal's name for a run started at runStart by process pid, so that
// runs sort by their start: "2026-03-14T090507Z-4711.csv".
std::string JournalFileName(UtcTime runStart, long pid);

}  // namespace chromamatch
