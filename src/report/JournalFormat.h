#pragma once

#include "report/JournalRow.h"
#include "report/TextParseError.h"

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// The journal is CSV after RFC 4180: a header line of column names, then one
// row per sample or preset store, fields separated by ",", every line ended
// by CR LF. Real numbers have 17 significant digits, so each double reads
// back exactly, and "." as decimal separator whatever the locale; times are
// ISO 8601 in UTC with milliseconds ("2026-03-14T09:05:07.250Z"). The last
// column, kind, says what a row is, "sample" or "store". A preset store
// fills every whole-number column, so that CSV readers type them as
// integers: the samples recorded before it in the sample column, the slot
// in the preset column, and 0 in the three flags; its real-number columns
// other than the white are empty.

// The layouts a journal may have.
enum class JournalLayout {
    // Of the versions before the trial start and the kind were kept: 16
    // columns up to in_monitor, a store's sample number and flags empty.
    Original,
    // Adds trial_start_u, trial_start_v and kind; the layout written.
    Current,
};

// The header line of a layout, without its line end.
std::string_view JournalHeader(JournalLayout layout = JournalLayout::Current);

// One row with its CR LF, in the current layout. A sample without its trial
// start is a defect (std::logic_error).
std::string FormatJournalRow(const JournalRow& row);

// "2026-03-14T09:05:07.250Z".
std::string FormatUtcTime(UtcTime time);

// The journal's name for a run started at runStart by process pid, so that
// runs sort by their start: "2026-03-14T090507Z-4711.csv".
std::string JournalFileName(UtcTime runStart, long pid);

// A text that is not a journal; the message begins with "line N: ".
class JournalParseError : public TextParseError {
public:
    JournalParseError(int line, const std::string& message)
        : TextParseError(line, "line " + std::to_string(line) + ": " + message)
    {}
};

struct ParsedJournal {
    JournalLayout layout = JournalLayout::Current;
    std::vector<JournalRow> rows;  // an Original journal's samples have no trial start
    // A last line without its line end is a row the run was writing when it
    // ended; it is left out, and this names its line (0 when there was none).
    int droppedTornLine = 0;
};

// The longest line a journal can hold, line end excluded, with room to
// spare: a row of 13 numbers of 17 digits, two times, four small integers
// and the kind is under 450 bytes.
inline constexpr std::size_t MaxJournalLineBytes = 1024;

// Reads a journal's text of either layout, told by its header. Lines may end
// in CR LF or LF. Refuses (throws JournalParseError) a header of neither
// layout, a line longer than
// MaxJournalLineBytes, a row with a wrong field count, a number or time that
// does not parse, a value out of its range (a u' or v' beyond
// ChromaticityBound among them), sample numbers that do not count 1, 2, 3
// ..., a store's count of samples before it that is not, a kind other than
// "sample" or "store", and rows of another run. Pieces of the text in its messages are
// quoted through Quoted, so they are short and printable.
ParsedJournal ParseJournal(std::string_view text);

// The same, read line by line from a stream: no more than
// MaxJournalLineBytes + 1 bytes of a line are held, however long it is.
// The caller tells a read error (in.bad()) from the end of the journal.
ParsedJournal ParseJournal(std::istream& in);

}  // namespace chromamatch
