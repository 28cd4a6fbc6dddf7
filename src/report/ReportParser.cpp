#include "report/ReportParser.h"

#include "report/QuotedText.h"
#include "report/ReportLayout.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace chromamatch {

namespace {

using ReportLayout::RuleLength;
using ReportLayout::SampleHeader;
// Written with one trailing blank; editors often strip it, so it is compared
// without trailing blanks.
constexpr std::string_view SummaryHeader =
    ReportLayout::SummaryHeader.substr(0, ReportLayout::SummaryHeader.size() - 1);
static_assert(ReportLayout::SummaryHeader.back() == ' ');

const char* const SampleFieldNames[] = {"sorsz.", "u'0", "v'0", "u'1", "v'1", "uw'", "vw'", "R", "Pres."};
const char* const SummaryFieldNames[] = {"Pres.", "uw'", "vw'", "avg-u'", "avg-v'", "sd-u'", "sd-v'"};

struct Line {
    std::string_view text;  // without its line end and trailing blanks
    int number;  // 1-based
};

// The lines of the text one at a time, split at LF with a CR before it
// dropped, so CR LF and LF files read alike. One at a time, so that a
// large file of short lines costs no memory beyond its text.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next line without its line end and trailing blanks; false at the end.
    bool Next(Line& line)
    {
        if (start_ >= text_.size())
            return false;
        std::size_t end = text_.find('\n', start_);
        lastLineEnded_ = end != std::string_view::npos;
        if (!lastLineEnded_)
            end = text_.size();
        std::string_view text = text_.substr(start_, end - start_);
        if (lastLineEnded_ && !text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        line = {text, ++count_};
        start_ = end + 1;
        return true;
    }

    int Count() const { return count_; }
    // Whether the last line read ended with a line end: the writer ends
    // every line, so a missing one means the file was cut short.
    bool lastLineEnded() const { return lastLineEnded_; }

private:
    std::string_view text_;
    std::size_t start_ = 0;
    int count_ = 0;
    bool lastLineEnded_ = true;
};

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool IsRule(std::string_view line) { return !line.empty() && line.find_first_not_of('-') == std::string_view::npos; }

// The report's general number form with either decimal separator. from_chars
// ignores the locale, unlike strtod, so a "," never silently ends a number.
bool ParseNumber(std::string_view field, double& value)
{
    char buffer[64];
    if (field.empty() || field.size() >= sizeof buffer)
        return false;
    for (std::size_t i = 0; i < field.size(); ++i)
        buffer[i] = field[i] == ',' ? '.' : field[i];
    const char* end = buffer + field.size();
    const auto [ptr, ec] = std::from_chars(buffer, end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool ParseInteger(std::string_view field, int& value)
{
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return !field.empty() && ec == std::errc() && ptr == end;
}

[[noreturn]] void Fail(int line, const std::string& message) { throw ReportParseError(line, message); }

[[noreturn]] void FailAfterEnd(int last, const std::string& expected)
{
    Fail(last + 1, "the report ends after line " + std::to_string(last) + ": expected " + expected);
}

double NumberField(const Line& line, std::string_view field, const char* name, const std::string& row)
{
    double value = 0;
    if (!ParseNumber(field, value))
        Fail(line.number, "field " + std::string(name) + " of " + row + ": expected a number, found " + Quoted(field));
    return value;
}

// Reads the rows, refusing u' and v' values (start, chosen, white, mean)
// beyond chromaticityBound: no pointer on the plane gives such a value.
struct RowParser {
    double chromaticityBound;

    std::string Bound() const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", chromaticityBound);
        return text;
    }

    double Chromaticity(const Line& line, std::string_view field, const char* name, const std::string& row) const
    {
        const double value = NumberField(line, field, name, row);
        if (std::abs(value) > chromaticityBound)
            Fail(line.number,
                "field " + std::string(name) + " of " + row + ": " + Quoted(field) +
                    " lies far outside the chromaticity diagram: expected a u' or v' from -" + Bound() + " to " +
                    Bound());
        return value;
    }

    Sample SampleRow(const Line& line, int serial) const
    {
        const std::string row = "sample row " + std::to_string(serial);
        const std::vector<std::string_view> fields = SplitFields(line.text);
        if (fields.size() != 9)
            Fail(line.number,
                "expected " + row + " with 9 fields (" + std::string(SampleHeader) + "), found " +
                    std::to_string(fields.size()) + ": " + Quoted(line.text));
        const std::string serialText = std::to_string(serial) + ".";
        if (fields[0] != serialText)
            Fail(line.number, "expected sample number \"" + serialText + "\", found " + Quoted(fields[0]));

        Sample sample{};
        double* const uv[] = {
            &sample.nextStartU, &sample.nextStartV, &sample.chosenU, &sample.chosenV, &sample.whiteU, &sample.whiteV};
        for (int i = 0; i < 6; ++i)
            *uv[i] = Chromaticity(line, fields[i + 1], SampleFieldNames[i + 1], row);
        sample.radius = NumberField(line, fields[7], SampleFieldNames[7], row);
        if (!ParseInteger(fields[8], sample.preset) || sample.preset < 1 || sample.preset > PresetCount)
            Fail(line.number,
                "field Pres. of " + row + ": expected a preset number from 1 to 32, found " + Quoted(fields[8]));
        return sample;
    }

    PresetSummary SummaryRow(const Line& line, int preset) const
    {
        const std::string row = "the summary row of preset " + std::to_string(preset);
        const std::vector<std::string_view> fields = SplitFields(line.text);
        if (fields.size() != 7)
            Fail(line.number,
                "expected " + row + " with 7 fields (" + std::string(SummaryHeader) + "), found " +
                    std::to_string(fields.size()) + ": " + Quoted(line.text));
        int number = 0;
        if (!ParseInteger(fields[0], number) || number != preset)
            Fail(line.number,
                "expected preset number " + std::to_string(preset) + " in " + row + ", found " + Quoted(fields[0]));
        PresetSummary summary{};
        double* const uv[] = {&summary.whiteU, &summary.whiteV, &summary.meanU, &summary.meanV};
        for (int i = 0; i < 4; ++i)
            *uv[i] = Chromaticity(line, fields[i + 1], SummaryFieldNames[i + 1], row);
        summary.sdU = NumberField(line, fields[5], SummaryFieldNames[5], row);
        summary.sdV = NumberField(line, fields[6], SummaryFieldNames[6], row);
        return summary;
    }
};

}  // namespace

ParsedReport ParseReport(std::string_view text, double chromaticityBound)
{
    LineReader reader(text);
    Line line;
    // The next line, which the report must have.
    auto expect = [&](const std::string& expected) -> const Line& {
        if (!reader.Next(line))
            FailAfterEnd(reader.Count(), expected);
        return line;
    };
    const RowParser rows{chromaticityBound};

    if (!reader.Next(line))
        Fail(0, "the file is empty: expected a report starting with its time stamp");
    ParsedReport report{};
    if (line.text.empty())
        Fail(1, "expected the time stamp, found an empty line");
    report.timestamp = std::string(line.text);

    if (expect("the header " + Quoted(SampleHeader)).text != SampleHeader)
        Fail(line.number, "expected the header " + Quoted(SampleHeader) + ", found " + Quoted(line.text));

    const std::string ruleText = "the rule of " + std::to_string(RuleLength) + " \"-\" characters";
    for (;;) {
        expect("sample row " + std::to_string(report.samples.size() + 1) + " or " + ruleText);
        if (IsRule(line.text)) {
            if (line.text.size() != RuleLength)
                Fail(line.number, "expected " + ruleText + ", found " + std::to_string(line.text.size()));
            break;
        }
        if (line.text == SummaryHeader)
            Fail(line.number, "expected " + ruleText + " before the summary header, found the summary header");
        report.samples.push_back(rows.SampleRow(line, static_cast<int>(report.samples.size()) + 1));
    }

    if (expect("the summary header " + Quoted(SummaryHeader)).text != SummaryHeader)
        Fail(line.number, "expected the summary header " + Quoted(SummaryHeader) + ", found " + Quoted(line.text));

    for (int preset = 1; preset <= PresetCount; ++preset)
        report.summaries[preset - 1] = rows.SummaryRow(
            expect("the summary row of preset " + std::to_string(preset) + " (a report has 32)"), preset);

    // Blank lines after the report are harmless; any other text means this
    // is not one report of the program.
    while (reader.Next(line))
        if (!line.text.empty())
            Fail(line.number, "unexpected text after the summary row of preset 32: " + Quoted(line.text));

    if (!reader.lastLineEnded())
        Fail(reader.Count(), "the last line has no line end: the file looks cut short");
    return report;
}

}  // namespace chromamatch
