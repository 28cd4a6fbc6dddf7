#include "report/JournalParser.h"

#include "report/JournalRowReader.h"
#include "report/QuotedText.h"

#include <optional>
#include <string>
#include <utility>

namespace chromamatch {

namespace {

[[noreturn]] void Refuse(int line, const std::string& message) { throw JournalParseError(line, message); }

std::optional<JournalLayout> LayoutOfHeader(std::string_view header)
{
    for (const JournalLayout layout : {JournalLayout::Current, JournalLayout::TrialStarts, JournalLayout::Original})
        if (header == JournalHeader(layout))
            return layout;
    return std::nullopt;
}

// The journal read one line at a time, from the header on.
class JournalLines {
public:
    // Takes the next line, without its LF; `ended` tells whether it had one.
    // Returns false once no further line can belong to the journal.
    bool Take(std::string_view content, bool ended)
    {
        ++line_;
        if (content.size() > MaxJournalLineBytes)
            Refuse(line_,
                "a line longer than " + std::to_string(MaxJournalLineBytes) +
                    " bytes, which no journal line is: " + Quoted(content));
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);

        if (line_ == 1) {
            if (const auto layout = LayoutOfHeader(content))
                journal_.layout = *layout;
            else
                Refuse(1,
                    "the header " +
                        Quoted(JournalHeader(JournalLayout::Current), JournalHeader(JournalLayout::Current).size()) +
                        " expected, found " + Quoted(content));
            if (!ended)
                Refuse(1, "the header has no line end");
            return true;
        }
        // The writer ends every row in the same write as its text, so a row
        // without a line end is one the run did not finish writing.
        if (!ended) {
            journal_.droppedTornLine = line_;
            return false;
        }
        const JournalRow row = ReadJournalRow(content, line_, journal_.layout, samples_);
        if (!journal_.rows.empty() && row.runStart != journal_.rows.front().runStart)
            Refuse(line_, "run_start differs from the first row's: the rows of two runs");
        if (std::holds_alternative<JournalSample>(row.event))
            ++samples_;
        journal_.rows.push_back(row);
        return true;
    }

    ParsedJournal Finish()
    {
        if (line_ == 0)
            Refuse(1,
                "the file is empty, the header " +
                    Quoted(JournalHeader(JournalLayout::Current), JournalHeader(JournalLayout::Current).size()) +
                    " expected");
        return std::move(journal_);
    }

private:
    ParsedJournal journal_;
    int line_ = 0;
    int samples_ = 0;
};

}  // namespace

ParsedJournal ParseJournal(std::string_view text)
{
    JournalLines lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const bool ended = newline != std::string_view::npos;
        const std::string_view content = text.substr(start, ended ? newline - start : std::string_view::npos);
        start = ended ? newline + 1 : text.size();
        if (!lines.Take(content, ended))
            break;
    }
    return lines.Finish();
}

ParsedJournal ParseJournal(std::istream& in)
{
    JournalLines lines;
    std::string content;
    content.reserve(MaxJournalLineBytes + 1);
    while (true) {
        content.clear();
        bool ended = false;
        // One byte more than a line may hold is enough to refuse it.
        while (content.size() <= MaxJournalLineBytes) {
            // get() rather than the buffer's sbumpc(): a read error sets
            // badbit instead of passing for the end.
            const int c = in.get();
            if (c == std::char_traits<char>::eof())
                break;
            if (c == '\n') {
                ended = true;
                break;
            }
            content += static_cast<char>(c);
        }
        if (content.empty() && !ended)
            break;
        if (!lines.Take(content, ended))
            break;
    }
    return lines.Finish();
}

}  // namespace chromamatch
