#pragma once

#include "report/JournalRow.h"

#include <string>

namespace chromamatch {

// One row with its CR LF, in the current layout. A sample without its trial
// start is a defect (std::logic_error).
std::string FormatJournalRow(const JournalRow& row);

}  // namespace chromamatch
