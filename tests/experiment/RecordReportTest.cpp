#include "experiment/RecordReport.h"

#include "ExperimentFixture.h"
#include "experiment/JournalReplay.h"

#include <gmock/gmock.h>

namespace chromamatch {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The third sample of a session: start point (300, 544), chosen (236, 555)
// in plane pixels, the start-up white, preset 1.
const Sample ThirdSample{300.0 / 1180, 544.0 / 1180, 236.0 / 1180, 555.0 / 1180, 0.24, 0.46, 0.01, 1};

using RecordReportTest = ExperimentTest;

}  // namespace

TEST_F(RecordReportTest, EachReportHasTheLocalTimeAndTheRegionalSettingsOfItsMoment)
{
    state.samples[++state.sampleCount] = ThirdSample;
    fake.localClock.now = {2005, 3, 14, 0, 0, 1, 0};
    WriteRecordReport(state, world, "asvdata.txt");
    fake.localClock.now = {2005, 3, 14, 13, 30, 0, 0};
    fake.regional.settings.decimalSymbol = ",";
    WriteRecordReport(state, world, "data.txt");

    EXPECT_THAT(fake.reports.written, ElementsAre("asvdata.txt", "data.txt"));
    const std::vector<std::string>& first = fake.reports.files["asvdata.txt"];
    const std::vector<std::string>& second = fake.reports.files["data.txt"];
    ASSERT_EQ(first.size(), 37U);
    ASSERT_EQ(second.size(), 37U);
    EXPECT_EQ(first[0], "2005-03-14 0:00:01");
    EXPECT_THAT(first[2], HasSubstr("1. 0.254237288135593 "));
    EXPECT_EQ(second[0], "2005-03-14 13:30:00");
    EXPECT_THAT(second[2], HasSubstr("1. 0,254237288135593 "));
    EXPECT_EQ(fake.localClock.readings, 2);
    EXPECT_EQ(fake.regional.readings, 2);
}

TEST(ReplayJournal, RebuildsTheSamplesInOrderAndTheStoredSlotsOverThoseOfStartUp)
{
    const UtcTime start{};
    const ReferenceWhite stored{0.2, 0.45, 0.02};
    const ReferenceWhite restored{0.21, 0.44, 0.03};
    Sample second = ThirdSample;
    second.preset = 3;
    const std::vector<JournalRow> rows{
        {start, start, JournalSample{1, ThirdSample, 0.3, 0.3, 1, 1, 1, TrialStart{0.2, 0.47}}},
        {start, start, JournalPresetStore{3, stored, 1}},
        {start, start, JournalSample{2, second, 0.3, 0.3, 1, 0, 1, TrialStart{0.2, 0.47}}},
        {start, start, JournalPresetStore{32, stored, 2}},
        {start, start, JournalPresetStore{32, restored, 2}},
    };
    const std::unique_ptr<ExperimentState> replayed = ReplayJournal(rows);
    const std::unique_ptr<ExperimentState> startUp = ReplayJournal({});

    ASSERT_EQ(replayed->sampleCount, 2);
    EXPECT_EQ(replayed->samples[1].chosenU, ThirdSample.chosenU);
    EXPECT_EQ(replayed->samples[2].preset, 3);
    EXPECT_EQ(replayed->Preset(3).whiteU, stored.whiteU);
    EXPECT_EQ(replayed->Preset(32).radius, restored.radius);
    EXPECT_EQ(replayed->Preset(2).whiteU, startUp->Preset(2).whiteU);
    EXPECT_EQ(startUp->sampleCount, 0);
    EXPECT_EQ(startUp->Preset(1).radius, 0.01);
}

}  // namespace chromamatch
