#pragma once

#include "report/JournalColumns.h"
#include "report/JournalParseError.h"
#include "report/JournalRow.h"

#include <cstddef>
#include <istream>
#include <string_view>
#include <vector>

namespace chromamatch {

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
