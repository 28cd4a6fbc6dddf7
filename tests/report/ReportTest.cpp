#include "report/Report.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

namespace chromamatch {

namespace {

const LocalDateTime ReportTime{2005, 3, 14, 9, 5, 7, 250};

// What a report shows of a session: the sample table with its count, and the
// slots as start-up leaves them.
struct Session {
    Session() { presets.fill({0.01, 0.01, 0.01}); }
    std::span<const Sample> samples() const { return table.Recorded(); }
    PresetSlot& Preset(int number) { return presets[number - 1]; }

    SampleTable table;
    PresetSlots presets;
};

std::unique_ptr<Session> StartUpState() { return std::make_unique<Session>(); }

void Record(Session& session, Sample sample) { session.table.Append(sample); }

// The third sample of a session: start point (300, 544), chosen (236, 555)
// in plane pixels, the start-up white, preset 1.
const Sample ThirdSample{300.0 / 1180, 544.0 / 1180, 236.0 / 1180, 555.0 / 1180, 0.24, 0.46, 0.01, 1};
const char* const ThirdSampleRow = "3. 0.254237288135593 0.461016949152542 0.2 0.470338983050847 0.24 0.46 0.01 1";

}  // namespace

TEST(ReportText, BeforeTheFirstSample36LinesByteForByte)
{
    const auto state = StartUpState();
    const std::string text = ReportText(BuildReport(state->samples(), state->presets, ReportTime, RegionalSettings{}));

    std::string expected =
        "2005-03-14 9:05:07\r\n"
        "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.\r\n"
        "-------------------------------------------------------------------------------------------\r\n"
        "Pres. uw' vw' avg-u' avg-v' sd-u' sd-v' \r\n";
    for (int n = 1; n <= 32; ++n)
        expected += std::to_string(n) + " 0.01 0.01 0 0 0 0\r\n";
    EXPECT_EQ(text, expected);
}

TEST(BuildReport, SampleRowsInRecordingOrder)
{
    auto state = StartUpState();
    Record(*state, {0.1, 0.2, 0.3, 0.4, 0.24, 0.46, 0.01, 1});
    Record(*state, {0.5, 0.6, -0.01, 0.00009, 0.25, 0.47, 2.0837010502455788e-19, 2});
    Record(*state, ThirdSample);

    const std::vector<std::string> lines =
        BuildReport(state->samples(), state->presets, ReportTime, RegionalSettings{});
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_EQ(lines[2], "1. 0.1 0.2 0.3 0.4 0.24 0.46 0.01 1");
    EXPECT_EQ(lines[3], "2. 0.5 0.6 -0.01 9E-5 0.25 0.47 2.08370105024558E-19 2");
    EXPECT_EQ(lines[4], ThirdSampleRow);
    EXPECT_EQ(lines[5], std::string(91, '-'));
}

TEST(BuildReport, PresetSummaries)
{
    auto state = StartUpState();
    // Preset 1: one sample. Preset 2: two samples, population deviation.
    // Preset 3: recorded with one white, then slot 3 stored with another.
    // Preset 4: no samples, whatever its slot holds.
    Record(*state, {0.1, 0.1, 0.2, 0.45, 0.24, 0.46, 0.01, 2});
    Record(*state, ThirdSample);
    Record(*state, {0.1, 0.1, 0.4, 0.55, 0.24, 0.46, 0.01, 2});
    Record(*state, {0.1, 0.1, 0.3, 0.5, 0.3, 0.5, 0.02, 3});
    state->Preset(3) = {0.31, 0.52, 0.05};
    state->Preset(4) = {0.2, 0.4, 0.03};

    const std::vector<std::string> lines =
        BuildReport(state->samples(), state->presets, ReportTime, RegionalSettings{});
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[5], "4. 0.1 0.1 0.3 0.5 0.3 0.5 0.02 3") << "a sample keeps the white recorded with it";
    struct Case {
        const char* name;
        int preset;
        const char* row;
    };
    const Case cases[] = {
        {"one sample: its values, deviation 0", 1, "1 0.01 0.01 0.2 0.470338983050847 0 0"},
        {"two samples: divided by k, not k - 1", 2, "2 0.01 0.01 0.3 0.5 0.1 0.05"},
        {"slot's current white", 3, "3 0.31 0.52 0.3 0.5 0 0"},
        {"no samples", 4, "4 0.2 0.4 0 0 0 0"},
        {"untouched slot", 32, "32 0.01 0.01 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines[7 + c.preset], c.row);
    }
}

TEST(ComputePresetStatistics, CountsOnlyRecordedSamplesOfThePreset)
{
    auto state = StartUpState();
    Record(*state, {0, 0, 0.2, 0.4, 0, 0, 0, 5});
    Record(*state, {0, 0, 0.4, 0.8, 0, 0, 0, 5});
    Record(*state, {0, 0, 9.0, 9.0, 0, 0, 0, 5});
    const std::span<const Sample> firstTwo = state->samples().first(2);  // the third is not handed over

    const PresetStatistics five = ComputePresetStatistics(firstTwo, 5);
    EXPECT_EQ(five.count, 2);
    EXPECT_DOUBLE_EQ(five.meanU, 0.3);
    EXPECT_DOUBLE_EQ(five.meanV, 0.6);
    EXPECT_DOUBLE_EQ(five.sdU, 0.1);
    EXPECT_DOUBLE_EQ(five.sdV, 0.2);
    const PresetStatistics none = ComputePresetStatistics(firstTwo, 6);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.meanU == 0 && none.meanV == 0 && none.sdU == 0 && none.sdV == 0);
}

TEST(BuildReport, CommaSeparatorForEveryRealNumberOnly)
{
    auto state = StartUpState();
    Record(*state, {0.1, 0.1, 0.2, 0.45, 0.24, 0.46, 0.01, 1});
    Record(*state, {0.1, 0.1, 0.3, 0.45, 0.24, 0.46, 0.01, 1});
    Record(*state, ThirdSample);
    RegionalSettings comma;
    comma.decimalSymbol = ",";
    const std::vector<std::string> lines = BuildReport(state->samples(), state->presets, ReportTime, comma);
    EXPECT_EQ(lines[4], "3. 0,254237288135593 0,461016949152542 0,2 0,470338983050847 0,24 0,46 0,01 1");
    EXPECT_EQ(lines[1], "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.");
    EXPECT_EQ(lines[7].substr(0, 12), "1 0,01 0,01 ");
}

TEST(BuildReport, TimeStampLine)
{
    const auto state = StartUpState();
    struct Case {
        const char* name;
        LocalDateTime t;
        const char* line;
    };
    const Case cases[] = {
        {"midnight: date alone", {2005, 3, 14, 0, 0, 0, 400}, "2005-03-14"},
        {"one second later", {2005, 3, 14, 0, 0, 1, 0}, "2005-03-14 0:00:01"},
        {"cut to the second", {2005, 3, 14, 9, 5, 7, 999}, "2005-03-14 9:05:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildReport(state->samples(), state->presets, c.t, RegionalSettings{}).front(), c.line);
    }
}

TEST(BuildReport, FullTableHas1037Lines)
{
    auto state = StartUpState();
    for (int i = 1; i <= SampleCapacity; ++i)
        Record(*state, {i / 1180.0, 0.4, 0.2, 0.47, 0.24, 0.46, 0.01, 1 + i % 32});
    const std::vector<std::string> lines =
        BuildReport(state->samples(), state->presets, ReportTime, RegionalSettings{});
    ASSERT_EQ(lines.size(), 1037u);
    EXPECT_EQ(lines[1002], "1001. 0.848305084745763 0.4 0.2 0.47 0.24 0.46 0.01 10");
    EXPECT_EQ(lines[1005].substr(0, 2), "1 ");
}

}  // namespace chromamatch
