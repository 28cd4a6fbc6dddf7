/*
 * Checks the record report and journal replay: each written report carries the local time and
 * regional settings read at its own writing, ReplayJournal rebuilds samples and preset slots from
 * journal rows, and a whole session journalled through the fakes, formatted to CSV, parsed and
 * replayed yields the same samples, slots and report as the live state. The session test drives
 * TrackPointer, RecordSample and FormKeyDown as the experiment does, so its journal events come
 * from those calls rather than from hand-built rows.
 */
#include "experiment/RecordReport.h"

#include "ExperimentFixture.h"
#include "chromaticity/Plane.h"
#include "experiment/JournalReplay.h"
#include "experiment/KeyDown.h"
#include "experiment/PointerTracking.h"
#include "experiment/Sampling.h"
#include "report/JournalFormat.h"

#include <gmock/gmock.h>

#include <variant>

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
    state.AppendSample(ThirdSample);
    fake.localClock.now = {2005, 3, 14, 0, 0, 1, 0};
    WriteRecordReport(state, world, "asvdata.txt");
    fake.localClock.now = {2005, 3, 14, 13, 30, 0, 0};
    fake.regional.settings.decimalSymbol = ",";
    WriteRecordReport(state, world, "data.txt");

    EXPECT_THAT(fake.reports.written, ElementsAre("asvdata.txt", "data.txt"));
    const std::vector<std::string>& first = fake.reports.files["asvdata.txt"];
    const std::vector<std::string>& second = fake.reports.files["data.txt"];
    // Both reports have 37 lines here, whatever their time and separator.
    ASSERT_EQ(first.size(), 37U);
    ASSERT_EQ(second.size(), 37U);
    // The hour is written without a leading zero, as 0:00:01.
    EXPECT_EQ(first[0], "2005-03-14 0:00:01");
    EXPECT_THAT(first[2], HasSubstr("1. 0.254237288135593 "));
    EXPECT_EQ(second[0], "2005-03-14 13:30:00");
    EXPECT_THAT(second[2], HasSubstr("1. 0,254237288135593 "));
    // One clock reading and one regional reading per report, so nothing read for the first write
    // is reused by the second.
    EXPECT_EQ(fake.localClock.readings, 2);
    EXPECT_EQ(fake.regional.readings, 2);
}

TEST(ReplayJournal, RebuildsTheSamplesInOrderAndTheStoredSlotsOverThoseOfStartUp)
{
    // Replay does not depend on the times, so every row uses the same default time.
    const UtcTime start{};
    const ReferenceWhite stored{0.2, 0.45, 0.02};
    const ReferenceWhite restored{0.21, 0.44, 0.03};
    Sample second = ThirdSample;
    second.preset = 3;
    const std::vector<JournalRow> rows{
        {start, start, JournalSample{1, ThirdSample, 0.3, 0.3, 1, 1, 1, TrialStart{0.2, 0.47}, true}},
        {start, start, JournalPresetStore{3, stored, 1}},
        {start, start, JournalSample{2, second, 0.3, 0.3, 1, 0, 1, TrialStart{0.2, 0.47}, true}},
        {start, start, JournalPresetStore{32, stored, 2}},
        {start, start, JournalPresetStore{32, restored, 2}},
    };
    // Rows are applied in order: slot 3 takes its store, slot 32 the later of its two stores, and
    // slot 2, never stored, keeps its start-up white.
    const std::unique_ptr<ExperimentState> replayed = ReplayJournal(rows);
    // An empty journal gives the start-up state: no samples and the start-up slots, slot 1 with
    // radius 0.01.
    const std::unique_ptr<ExperimentState> startUp = ReplayJournal({});

    ASSERT_EQ(replayed->Samples().Count(), 2);
    EXPECT_EQ(replayed->Samples().At(1).chosenU, ThirdSample.chosenU);
    // Samples are numbered from 1, so At(2) is the third row's sample, the one with preset 3.
    EXPECT_EQ(replayed->Samples().At(2).preset, 3);
    EXPECT_EQ(replayed->Preset(3).whiteU, stored.whiteU);
    EXPECT_EQ(replayed->Preset(32).radius, restored.radius);
    EXPECT_EQ(replayed->Preset(2).whiteU, startUp->Preset(2).whiteU);
    EXPECT_EQ(startUp->Samples().Count(), 0);
    EXPECT_EQ(startUp->Preset(1).radius, 0.01);
}

// A session's journal, written and read back through its CSV, replays into
// the record the session held: the same samples to the bit, the same slots,
// hence the same report.
TEST_F(RecordReportTest, ReplayOfASessionsJournalBuildsTheSameRecord)
{
    // A click as the observer makes it: a pointer move onto the plane pixel, then the recording of
    // that colour.
    const auto click = [this](int planeX, int planeY) {
        TrackPointer(state, world, PlaneToScreenX(planeX), PlaneToScreenY(planeY));
        RecordSample(state, world);
    };
    const auto keys = [this](std::initializer_list<int> codes) {
        for (const int code : codes)
            FormKeyDown(state, world, code);
    };
    click(300, 544);
    keys({VirtualKey::Back, VirtualKey::Right, VirtualKey::Right, VirtualKey::Add, VirtualKey::Down,
        VirtualKey::Subtract});
    click(283, 560);
    keys({VirtualKey::Back, VirtualKey::Subtract, VirtualKey::Back});  // the slot stored twice, the last kept
    click(310, 520);
    keys({VirtualKey::Right, VirtualKey::Return, VirtualKey::Left});
    click(250, 470);

    // A fixed run start stamps every row, so the CSV text depends only on the events.
    const UtcTime runStart{std::chrono::milliseconds(1'773'479'107'250)};
    std::string text = std::string(JournalHeader()) + "\r\n";
    // Each journal event, sample or preset store, becomes one CSV row after the header line.
    for (const auto& event : fake.journal.events)
        text += std::visit([&](const auto& e) { return FormatJournalRow({runStart, runStart, e}); }, event);
    const std::unique_ptr<ExperimentState> replayed = ReplayJournal(ParseJournal(text).rows);

    // Three stores: the Back of the first key run and the two Backs of the second, of which replay
    // must keep the later.
    ASSERT_EQ(fake.journal.stores.size(), 3u);
    ASSERT_EQ(replayed->Samples().Count(), 4);
    // Slot 3 must differ from a fresh state's, so the slot comparisons below check replayed stores
    // rather than start-up values.
    EXPECT_NE(replayed->Preset(3).whiteU, ExperimentState().Preset(3).whiteU) << "a stored slot is replayed";
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const Sample& r = replayed->Samples().At(n);
        const Sample& s = state.Samples().At(n);
        EXPECT_EQ(r.nextStartU, s.nextStartU);
        EXPECT_EQ(r.nextStartV, s.nextStartV);
        EXPECT_EQ(r.chosenU, s.chosenU);
        EXPECT_EQ(r.chosenV, s.chosenV);
        EXPECT_EQ(r.whiteU, s.whiteU);
        EXPECT_EQ(r.whiteV, s.whiteV);
        EXPECT_EQ(r.radius, s.radius);
        EXPECT_EQ(r.preset, s.preset);
    }
    for (int slot = 1; slot <= PresetCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(replayed->Preset(slot).whiteU, state.Preset(slot).whiteU);
        EXPECT_EQ(replayed->Preset(slot).whiteV, state.Preset(slot).whiteV);
        EXPECT_EQ(replayed->Preset(slot).radius, state.Preset(slot).radius);
    }
    const LocalDateTime now{2026, 3, 14, 10, 5, 7, 0};
    // Same local time and default regional settings on both sides, so equal reports follow from
    // equal records alone.
    EXPECT_EQ(RecordReport(*replayed, now, RegionalSettings{}), RecordReport(state, now, RegionalSettings{}));
}

}  // namespace chromamatch
