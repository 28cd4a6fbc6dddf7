#include "plot/JournalTrialStarts.h"

#include "report/JournalFormat.h"
#include "report/QuotedText.h"

#include <charconv>
#include <cmath>

namespace chromamatch {

namespace {

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

double Coordinate(std::string_view text, std::string_view column, int line, double bound)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        throw JournalParseError(line, std::string(column) + ": " + Quoted(text) + " is not a number");
    if (std::abs(value) > bound)
        throw JournalParseError(
            line, std::string(column) + ": " + Quoted(text) + " lies far outside the chromaticity diagram");
    return value;
}

}  // namespace

TrialStartSplit SplitTrialStarts(std::string_view text, double bound)
{
    TrialStartSplit split;
    const std::size_t headerEnd = text.find('\n');
    std::string_view header = text.substr(0, headerEnd);
    if (!header.empty() && header.back() == '\r')
        header.remove_suffix(1);
    const std::vector<std::string_view> names = Fields(header);
    std::size_t uAt = names.size(), vAt = names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == TrialStartUColumn)
            uAt = i;
        else if (names[i] == TrialStartVColumn)
            vAt = i;
    }
    if (uAt == names.size() || vAt == names.size() || headerEnd == std::string_view::npos) {
        split.journal = std::string(text);
        return split;
    }
    split.hadColumns = true;
    split.journal.reserve(text.size());

    std::size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        ++line;
        const std::size_t newline = text.find('\n', start);
        const bool ended = newline != std::string_view::npos;
        std::string_view content = text.substr(start, ended ? newline - start : std::string_view::npos);
        start = ended ? newline + 1 : text.size();
        const bool crlf = !content.empty() && content.back() == '\r';
        if (crlf)
            content.remove_suffix(1);
        const std::vector<std::string_view> fields = Fields(content);
        // A last row without its line end is one the run did not finish
        // writing: the journal parser leaves it out, and so is it here.
        if (!ended && line > 1) {
            split.journal += content;
            break;
        }
        if (fields.size() != names.size())
            throw JournalParseError(
                line, std::to_string(names.size()) + " fields expected, found " + std::to_string(fields.size()));
        if (line > 1) {
            const std::string_view u = fields[uAt], v = fields[vAt];
            if (u.empty() && v.empty())
                split.starts.push_back(std::nullopt);
            else
                split.starts.push_back(UvChromaticity{
                    Coordinate(u, TrialStartUColumn, line, bound), Coordinate(v, TrialStartVColumn, line, bound)});
        }
        bool first = true;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i == uAt || i == vAt)
                continue;
            if (!first)
                split.journal += ',';
            split.journal += fields[i];
            first = false;
        }
        split.journal += crlf ? "\r\n" : "\n";
    }
    return split;
}

}  // namespace chromamatch
