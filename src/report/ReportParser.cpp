#include "report/ReportParser.h"

#include "report/ReportLayout.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

using ReportLayout::RuleLength;
using ReportLayout::SampleHeader;
// Written with one trailing blank; editors often strip it, so it is compared
// without trailing blanks.
constexpr std::string_view SummaryHeader = ReportLayout::SummaryHeader.substr(0, ReportLayout::SummaryHeader.size() - 1);
static_assert(ReportLayout::SummaryHeader.back() == ' ');

const char* const SampleFieldNames[] = {"sorsz.", "u'0", "v'0", "u'1", "v'1", "uw'", "vw'", "R", "Pres."};
const char* const SummaryFieldNames[] = {"Pres.", "uw'", "vw'", "avg-u'", "avg-v'", "sd-u'", "sd-v'"};

struct Line {
    std::string_view text;   // without its line end and trailing blanks
    int number;              // 1-based
};

// Splits at LF, dropping a CR before it, so CR LF and LF files read alike.
// lastLineEnded tells whether the text ends with a line end: the writer
// ends every line, so a missing one means the file was cut short.
std::vector<Line> SplitLines(std::string_view text, bool& lastLineEnded)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool ended = end != std::string_view::npos;
        if (!ended)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (ended && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        lines.push_back({line, number++});
        lastLineEnded = ended;
        start = end + 1;
    }
    return lines;
}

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

// Long lines are cut in messages so that one stays readable on a terminal.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t Shown = 60;
    if (text.size() <= Shown)
        return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, Shown)) + "...\"";
}

bool IsRule(std::string_view line)
{
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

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

[[noreturn]] void Fail(int line, const std::string& message)
{
    throw ReportParseError(line, message);
}

[[noreturn]] void FailAfterEnd(const std::vector<Line>& lines, const std::string& expected)
{
    const int last = lines.empty() ? 0 : lines.back().number;
    Fail(last + 1, "the report ends after line " + std::to_string(last) + ": expected " + expected);
}

double NumberField(const Line& line, std::string_view field, const char* name, const std::string& row)
{
    double value = 0;
    if (!ParseNumber(field, value))
        Fail(line.number, "field " + std::string(name) + " of " + row + ": expected a number, found " + Quoted(field));
    return value;
}

Sample ParseSampleRow(const Line& line, int serial)
{
    const std::string row = "sample row " + std::to_string(serial);
    const std::vector<std::string_view> fields = SplitFields(line.text);
    if (fields.size() != 9)
        Fail(line.number, "expected " + row + " with 9 fields (" + std::string(SampleHeader) + "), found " +
                              std::to_string(fields.size()) + ": " + Quoted(line.text));
    const std::string serialText = std::to_string(serial) + ".";
    if (fields[0] != serialText)
        Fail(line.number, "expected sample number \"" + serialText + "\", found " + Quoted(fields[0]));

    Sample sample{};
    double* const numbers[] = {&sample.startU, &sample.startV, &sample.chosenU, &sample.chosenV,
                               &sample.whiteU, &sample.whiteV, &sample.radius};
    for (int i = 0; i < 7; ++i)
        *numbers[i] = NumberField(line, fields[i + 1], SampleFieldNames[i + 1], row);
    if (!ParseInteger(fields[8], sample.preset) || sample.preset < 1 || sample.preset > PresetCount)
        Fail(line.number, "field Pres. of " + row + ": expected a preset number from 1 to 32, found " +
                              Quoted(fields[8]));
    return sample;
}

PresetSummary ParseSummaryRow(const Line& line, int preset)
{
    const std::string row = "the summary row of preset " + std::to_string(preset);
    const std::vector<std::string_view> fields = SplitFields(line.text);
    if (fields.size() != 7)
        Fail(line.number, "expected " + row + " with 7 fields (" + std::string(SummaryHeader) + "), found " +
                              std::to_string(fields.size()) + ": " + Quoted(line.text));
    int number = 0;
    if (!ParseInteger(fields[0], number) || number != preset)
        Fail(line.number, "expected preset number " + std::to_string(preset) + " in " + row + ", found " +
                              Quoted(fields[0]));
    PresetSummary summary{};
    double* const numbers[] = {&summary.whiteU, &summary.whiteV, &summary.meanU,
                               &summary.meanV,  &summary.sdU,    &summary.sdV};
    for (int i = 0; i < 6; ++i)
        *numbers[i] = NumberField(line, fields[i + 1], SummaryFieldNames[i + 1], row);
    return summary;
}

}  // namespace

ReportParseError::ReportParseError(int line, const std::string& message)
    : std::runtime_error(message), line_(line)
{
}

ParsedReport ParseReport(std::string_view text)
{
    bool lastLineEnded = true;
    const std::vector<Line> lines = SplitLines(text, lastLineEnded);
    if (lines.empty())
        Fail(0, "the file is empty: expected a report starting with its time stamp");

    ParsedReport report{};
    std::size_t next = 0;

    if (lines[next].text.empty())
        Fail(1, "expected the time stamp, found an empty line");
    report.timestamp = std::string(lines[next++].text);

    if (next == lines.size())
        FailAfterEnd(lines, "the header " + Quoted(SampleHeader));
    if (lines[next].text != SampleHeader)
        Fail(lines[next].number, "expected the header " + Quoted(SampleHeader) + ", found " + Quoted(lines[next].text));
    ++next;

    const std::string ruleText = "the rule of 91 \"-\" characters";
    for (;;) {
        if (next == lines.size())
            FailAfterEnd(lines, "sample row " + std::to_string(report.samples.size() + 1) + " or " + ruleText);
        const Line& line = lines[next];
        if (IsRule(line.text)) {
            if (line.text.size() != RuleLength)
                Fail(line.number, "expected " + ruleText + ", found " + std::to_string(line.text.size()));
            ++next;
            break;
        }
        if (line.text == SummaryHeader)
            Fail(line.number, "expected " + ruleText + " before the summary header, found the summary header");
        report.samples.push_back(ParseSampleRow(line, static_cast<int>(report.samples.size()) + 1));
        ++next;
    }

    if (next == lines.size())
        FailAfterEnd(lines, "the summary header " + Quoted(SummaryHeader));
    if (lines[next].text != SummaryHeader)
        Fail(lines[next].number,
             "expected the summary header " + Quoted(SummaryHeader) + ", found " + Quoted(lines[next].text));
    ++next;

    for (int preset = 1; preset <= PresetCount; ++preset) {
        if (next == lines.size())
            FailAfterEnd(lines, "the summary row of preset " + std::to_string(preset) + " (a report has 32)");
        report.summaries[preset - 1] = ParseSummaryRow(lines[next++], preset);
    }

    // Blank lines after the report are harmless; any other text means this
    // is not one report of the program.
    for (; next < lines.size(); ++next)
        if (!lines[next].text.empty())
            Fail(lines[next].number, "unexpected text after the summary row of preset 32: " + Quoted(lines[next].text));

    if (!lastLineEnded)
        Fail(lines.back().number, "the last line has no line end: the file looks cut short");
    return report;
}
