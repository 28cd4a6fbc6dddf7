#pragma once

#include "report/JournalColumns.h"
#include "report/JournalRow.h"

#include <string_view>

namespace chromamatch {

// The row of a journal's line (without its line end), the line's number
// given for the messages, in the layout of the journal's header; the
// samples recorded before it check its sample number. Throws
// JournalParseError for a row that the journal's rules refuse.
JournalRow ReadJournalRow(std::string_view line, int number, JournalLayout layout, int samplesBefore);

}  // namespace chromamatch
