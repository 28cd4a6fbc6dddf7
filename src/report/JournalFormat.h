#pragma once

#include "report/JournalRow.h"
#include "report/TextParseError.h"

#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// The journal is CSV after RFC 4180: a header line of column names, then one
// row per sample or preset store, fields separated by ",", every line ended
// by CR LF. Real numbers have 17 significant digits, so each double reads
// back exactly, and "." as decimal separator whatever the locale; times are
// ISO 8601 in UTC with milliseconds ("2026-03-14T09:05:07.250Z"). A preset
// store has no sample number: only its time, the white and the slot (in the
// preset column) are filled.

// The header line, without its line end.
std::string_view JournalHeader();

// One row with its CR LF.
std::string FormatJournalRow(const JournalRow& row);

// "2026-03-14T09:05:07.250Z".
std::string FormatUtcTime(UtcTime time);

// The journal's name for a run started at runStart by process pid, so that
// runs sort by their start: "2026-03-14T090507Z-4711.csv".
std::string JournalFileName(UtcTime runStart, long pid);

// A text that is not a journal; the message begins with "line N: ".
class JournalParseError : public TextParseError {
public:
    using TextParseError::TextParseError;
};

struct ParsedJournal {
    std::vector<JournalRow> rows;
    // A last line without its line end is a row the run was writing when it
    // ended; it is left out, and this names its line (0 when there was none).
    int droppedTornLine = 0;
};

// Reads a journal's text. Lines may end in CR LF or LF. Refuses (throws
// JournalParseError) a wrong header, a row with a wrong field count, a
// number or time that does not parse, a value out of its range, sample
// numbers that do not count 1, 2, 3 ..., and rows of another run.
ParsedJournal ParseJournal(std::string_view text);

}  // namespace chromamatch
