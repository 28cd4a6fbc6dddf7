#include "report/ReportParser.h"

#include "report/Report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace chromamatch {

namespace {

const std::string Rule(91, '-');

// A parse that refuses the text at a line, with a message naming the fault.
auto RefusedAt(int line, const std::string& fault)
{
    return testing::Throws<ReportParseError>(testing::AllOf(testing::Property(&ReportParseError::LineNumber, line),
        testing::ResultOf([](const ReportParseError& e) { return std::string(e.what()); }, testing::HasSubstr(fault))));
}

// A small report in the writer's layout: two samples that use every number
// form of the general format, then 32 summary rows.
std::vector<std::string> ExampleLines()
{
    std::vector<std::string> lines = {
        "2005-03-14 9:05:07",
        "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.",
        "1. 0.254237288135593 0.461016949152542 0.2 0.470338983050847 0.24 0.46 0.01 1",
        "2. 0.3 0.5 9E-5 -0.01 2.08370105024558E-19 1.23456789012346E15 0 32",
        Rule,
        "Pres. uw' vw' avg-u' avg-v' sd-u' sd-v' ",
        "1 0.24 0.46 0.2 0.470338983050847 0 0",
    };
    for (int n = 2; n <= 31; ++n)
        lines.push_back(std::to_string(n) + " 0.01 0.01 0 0 0 0");
    lines.push_back("32 0.01 0.01 9E-5 -0.01 0.123456789012345 1E15");
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& lineEnd)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + lineEnd;
    return text;
}

// The regional "," separator: only a "." between two digits is a decimal
// point; the "." of "1." and "sorsz." stays.
std::string WithComma(std::string text)
{
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(text[i + 1])))
            text[i] = ',';
    return text;
}

}  // namespace

TEST(ParseReport, ReadsEveryNumberFormWithBothSeparatorsAndLineEnds)
{
    struct Case {
        const char* name;
        bool comma;
        const char* lineEnd;
    };
    const Case cases[] = {
        {"point, CR LF", false, "\r\n"},
        {"point, LF", false, "\n"},
        {"comma, CR LF", true, "\r\n"},
        {"comma, LF", true, "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Join(ExampleLines(), c.lineEnd);
        if (c.comma)
            text = WithComma(text);
        const ParsedReport report = ParseReport(text);

        EXPECT_EQ(report.timestamp, "2005-03-14 9:05:07");
        ASSERT_EQ(report.samples.size(), 2u);
        const Sample& first = report.samples[0];
        EXPECT_EQ(first.nextStartU, 0.254237288135593);
        EXPECT_EQ(first.nextStartV, 0.461016949152542);
        EXPECT_EQ(first.chosenU, 0.2);
        EXPECT_EQ(first.chosenV, 0.470338983050847);
        EXPECT_EQ(first.whiteU, 0.24);
        EXPECT_EQ(first.whiteV, 0.46);
        EXPECT_EQ(first.radius, 0.01);
        EXPECT_EQ(first.preset, 1);
        const Sample& second = report.samples[1];
        EXPECT_EQ(second.chosenU, 9e-5);
        EXPECT_EQ(second.chosenV, -0.01);
        EXPECT_EQ(second.whiteU, 2.08370105024558e-19);
        EXPECT_EQ(second.whiteV, 1.23456789012346e15);
        EXPECT_EQ(second.radius, 0.0);
        EXPECT_EQ(second.preset, 32);

        EXPECT_EQ(report.summaries[0].meanV, 0.470338983050847);
        EXPECT_EQ(report.summaries[1].whiteU, 0.01);
        const PresetSummary& last = report.summaries[31];
        EXPECT_EQ(last.meanU, 9e-5);
        EXPECT_EQ(last.meanV, -0.01);
        EXPECT_EQ(last.sdU, 0.123456789012345);
        EXPECT_EQ(last.sdV, 1e15);
    }
}

TEST(ParseReport, AcceptsAReportWithoutSamplesAndAStrippedSummaryHeader)
{
    std::vector<std::string> lines = ExampleLines();
    lines.erase(lines.begin() + 2, lines.begin() + 4);
    lines[3] = "Pres. uw' vw' avg-u' avg-v' sd-u' sd-v'";
    lines.push_back("");  // a blank line appended after the report
    const ParsedReport report = ParseReport(Join(lines, "\r\n"));
    EXPECT_TRUE(report.samples.empty());
    EXPECT_EQ(report.summaries[31].sdV, 1e15);
}

TEST(ParseReport, RefusesWhatIsNotACompleteReportNamingTheLine)
{
    using Edit = std::function<void(std::vector<std::string>&)>;
    struct Case {
        const char* name;
        Edit edit;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"missing time stamp", [](auto& l) { l[0] = ""; }, 1, "expected the time stamp"},
        {"wrong header", [](auto& l) { l[1] = "sorsz. u0 v0 u1 v1 uw vw R Pres."; }, 2, "expected the header"},
        {"header missing altogether", [](auto& l) { l.erase(l.begin() + 1); }, 2, "expected the header"},
        {"sample row with a field too few", [](auto& l) { l[3] = "2. 0.3 0.5 9E-5 -0.01 0 0 32"; }, 4,
            "expected sample row 2 with 9 fields"},
        {"sample row with a field too many", [](auto& l) { l[2] += " 1"; }, 3, "found 10"},
        {"number that does not parse", [](auto& l) { l[2] = "1. 0.25 0.46 0.2x 0.47 0.24 0.46 0.01 1"; }, 3,
            "field u'1 of sample row 1: expected a number, found \"0.2x\""},
        {"two decimal separators", [](auto& l) { l[2] = "1. 0.25 0.46 0.2 0.47 0,24.5 0.46 0.01 1"; }, 3,
            "field uw' of sample row 1"},
        {"not a finite number", [](auto& l) { l[3] = "2. 0.3 0.5 nan 0.5 0.24 0.46 0.01 1"; }, 4,
            "field u'1 of sample row 2"},
        {"samples out of order", [](auto& l) { l[3][0] = '3'; }, 4, "expected sample number \"2.\", found \"3.\""},
        {"preset beyond the 32 slots", [](auto& l) { l[3] = "2. 0.3 0.5 0.2 0.4 0.24 0.46 0.01 33"; }, 4,
            "expected a preset number from 1 to 32, found \"33\""},
        {"fractional preset", [](auto& l) { l[3] = "2. 0.3 0.5 0.2 0.4 0.24 0.46 0.01 1.5"; }, 4,
            "expected a preset number"},
        {"missing rule line", [](auto& l) { l.erase(l.begin() + 4); }, 5, "before the summary header"},
        {"rule one short", [](auto& l) { l[4].pop_back(); }, 5, "expected the rule of 91 \"-\" characters, found 90"},
        {"wrong summary header", [](auto& l) { l[5] = "Pres. uw' vw'"; }, 6, "expected the summary header"},
        {"summary row for the wrong preset", [](auto& l) { l[7][0] = '3'; }, 8, "expected preset number 2"},
        {"summary row with a field too few", [](auto& l) { l[8] = "3 0.01 0.01 0 0 0"; }, 9,
            "summary row of preset 3 with 7 fields"},
        {"31 summary rows", [](auto& l) { l.pop_back(); }, 38,
            "ends after line 37: expected the summary row of preset 32"},
        {"file cut after the samples", [](auto& l) { l.resize(4); }, 5, "ends after line 4: expected sample row 3"},
        {"text after the last summary row", [](auto& l) { l.push_back("33 0.01 0.01 0 0 0 0"); }, 39,
            "unexpected text after the summary row of preset 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = ExampleLines();
        c.edit(lines);
        EXPECT_THAT([&] { ParseReport(Join(lines, "\r\n")); }, RefusedAt(c.line, c.message));
    }
}

TEST(ParseReport, WithABoundRefusesChromaticitiesFarOutsideTheDiagram)
{
    // Only u' and v' fields are bounded; R and the SDs are no chromaticity.
    using Edit = std::function<void(std::vector<std::string>&)>;
    struct Case {
        const char* name;
        Edit edit;
        int line;
        const char* message;
    };
    const Case refused[] = {
        {"start u' of a sample", [](auto& l) { l[2] = "1. 3E13 0.46 0.2 0.47 0.24 0.46 0.01 1"; }, 3,
            "field u'0 of sample row 1: \"3E13\" lies far outside the chromaticity diagram: expected a u' or v' "
            "from -10 to 10"},
        {"chosen v' just beyond", [](auto& l) { l[3] = "2. 0.3 0.5 0.2 -10.0001 0.24 0.46 0.01 32"; }, 4,
            "field v'1 of sample row 2: \"-10.0001\""},
        {"white of a sample", [](auto& l) { l[2] = "1. 0.25 0.46 0.2 0.47 0.24 1E14 0.01 1"; }, 3,
            "field vw' of sample row 1"},
        {"mean in a summary row", [](auto& l) { l[6] = "1 0.24 0.46 -2E15 0.47 0 0"; }, 7,
            "field avg-u' of the summary row of preset 1"},
        {"white in a summary row", [](auto& l) { l[7] = "2 0.01 11 0 0 0 0"; }, 8,
            "field vw' of the summary row of preset 2"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = ExampleLines();
        lines[3] = "2. 0.3 0.5 9E-5 -0.01 2.08370105024558E-19 0.46 0 32";
        c.edit(lines);
        const std::string text = Join(lines, "\r\n");
        EXPECT_NO_THROW(ParseReport(text)) << "unbounded, every finite number is read";
        try {
            ParseReport(text, 10);
            ADD_FAILURE() << "accepted";
        } catch (const ReportParseError& e) {
            EXPECT_EQ(e.LineNumber(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }

    std::vector<std::string> lines = ExampleLines();
    lines[2] = "1. -10 10 0.2 0.47 0.24 0.46 1E15 1";  // at the bound, and a huge R
    lines[3] = "2. 0.3 0.5 0.2 0.4 0.24 0.46 0 32";
    const ParsedReport report = ParseReport(Join(lines, "\r\n"), 10);
    EXPECT_EQ(report.samples[0].nextStartU, -10.0);
    EXPECT_EQ(report.samples[0].radius, 1e15);
    EXPECT_EQ(report.summaries[31].sdV, 1e15);
}

TEST(ParseReport, MessagesShowTheFileEscapedAndCutShort)
{
    // A hostile file must not reach the terminal with its control bytes.
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"escape sequence in a number", "1. 0.25 \x1b[2J\x1b]0;owned\x07 0.2 0.47 0.24 0.46 0.01 1",
            "found \"\\x1b[2J\\x1b]0;owned\\x07\""},
        {"bytes from 0x80 and a backslash", "1. 0.25 0.46 \x9b\xff\\ 0.47 0.24 0.46 0.01 1",
            "found \"\\x9b\\xff\\\\\""},
        {"long line", "1. " + std::string(500, '7'), "\"1. " + std::string(57, '7') + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = ExampleLines();
        lines[2] = c.line;
        try {
            ParseReport(Join(lines, "\r\n"));
            ADD_FAILURE() << "accepted";
        } catch (const ReportParseError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.shown), std::string::npos) << message;
            EXPECT_LT(message.size(), 200u);
            for (const char byte : message)
                EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << "raw byte " << int(static_cast<unsigned char>(byte));
        }
    }
}

TEST(ParseReport, RefusesAFileCutInsideItsLastLine)
{
    // A write that failed part-way can end inside a number that still
    // parses ("1E15" cut to "1E1"): only the missing line end gives it away.
    for (const std::size_t cut : {std::size_t{2}, std::size_t{3}}) {
        SCOPED_TRACE(cut);
        std::string text = Join(ExampleLines(), "\r\n");
        text.resize(text.size() - cut);
        EXPECT_THAT([&] { ParseReport(text); }, RefusedAt(38, "no line end"));
    }
}

TEST(ParseReport, RefusesAnEmptyFile) { EXPECT_THROW(ParseReport(""), ReportParseError); }

namespace {

// Relative 1e-14: the report writes 15 significant digits.
void ExpectWithin15Digits(double read, double written, const char* field)
{
    if (written == 0.0) {
        EXPECT_EQ(read, 0.0) << field;
    } else {
        EXPECT_LE(std::abs(read - written), 1e-14 * std::abs(written)) << field << ": " << read << " vs " << written;
    }
}

}  // namespace

TEST(ParseReport, ReadsBackWhatTheWriterSaved)
{
    // Samples as a session leaves them: plane pixels, whites stepped by 0.01,
    // values of every number form, presets all over the 32 slots.
    const int count = 200;
    std::vector<Sample> samples(count);
    PresetSlots presets;
    presets.fill({0.01, 0.01, 0.01});
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pixel(0, 767), slot(1, 32), steps(-30, 30);
    for (int i = 1; i <= count; ++i) {
        Sample& s = samples[i - 1];
        s.nextStartU = pixel(random) / 1180.0;
        s.nextStartV = pixel(random) / 1180.0;
        s.chosenU = pixel(random) / 1180.0;
        s.chosenV = pixel(random) / 1180.0;
        s.whiteU = 0.24;
        s.whiteV = 0.46;
        s.radius = 0.01;
        for (int k = steps(random); k != 0; k += k > 0 ? -1 : 1)
            s.whiteU += k > 0 ? 0.01 : -0.01;
        s.preset = slot(random);
    }
    samples[2].radius = 2.0837010502455788e-19;  // a radius stepped down to a residue
    samples[3].radius = -0.01;
    samples[4].whiteV = 0.00009;
    samples[5].chosenU = -1.0 / 1180;
    samples[6].whiteU = 1234567890123456.0;
    presets[4] = {0.33, 0.41, 0.02};

    struct Case {
        const char* name;
        std::string decimalSymbol;
    };
    const Case cases[] = {{"decimal point", "."}, {"decimal comma", ","}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegionalSettings regional;
        regional.decimalSymbol = c.decimalSymbol;
        const std::vector<std::string> lines = BuildReport(samples, presets, {2026, 12, 15, 14, 32, 8, 0}, regional);
        const std::string text = ReportText(lines);
        if (c.decimalSymbol == ",") {
            ASSERT_NE(text.find("0,"), std::string::npos) << "the writer used the comma";
        }

        const ParsedReport report = ParseReport(text);
        EXPECT_EQ(report.timestamp, lines[0]);
        ASSERT_EQ(report.samples.size(), static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) {
            SCOPED_TRACE(::testing::Message() << "sample " << i);
            const Sample& w = samples[i - 1];
            const Sample& r = report.samples[i - 1];
            ExpectWithin15Digits(r.nextStartU, w.nextStartU, "nextStartU");
            ExpectWithin15Digits(r.nextStartV, w.nextStartV, "nextStartV");
            ExpectWithin15Digits(r.chosenU, w.chosenU, "chosenU");
            ExpectWithin15Digits(r.chosenV, w.chosenV, "chosenV");
            ExpectWithin15Digits(r.whiteU, w.whiteU, "whiteU");
            ExpectWithin15Digits(r.whiteV, w.whiteV, "whiteV");
            ExpectWithin15Digits(r.radius, w.radius, "radius");
            EXPECT_EQ(r.preset, w.preset);
        }
        for (int n = 1; n <= PresetCount; ++n) {
            SCOPED_TRACE(::testing::Message() << "preset " << n);
            const PresetStatistics written = ComputePresetStatistics(samples, n);
            const PresetSummary& read = report.summaries[n - 1];
            ExpectWithin15Digits(read.whiteU, presets[n - 1].whiteU, "whiteU");
            ExpectWithin15Digits(read.whiteV, presets[n - 1].whiteV, "whiteV");
            ExpectWithin15Digits(read.meanU, written.meanU, "meanU");
            ExpectWithin15Digits(read.meanV, written.meanV, "meanV");
            ExpectWithin15Digits(read.sdU, written.sdU, "sdU");
            ExpectWithin15Digits(read.sdV, written.sdV, "sdV");
        }
    }
}

}  // namespace chromamatch
