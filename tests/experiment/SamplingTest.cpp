/*
 * Tests RecordSample, the click that records a match, through the ExperimentTest fakes: the order
 * of its effects (clock, journal row, cue beeps, labels, start point and pointer jump, running
 * report), the Sample it stores, the journalled colour, tests and trial start, and the population
 * statistics it shows. The Sampling fixture either sets the pointer's chromaticity directly with
 * PointAt or moves onto a plane pixel with TrackPointer before clicking, since RecordSample takes
 * the chosen colour from the last pointer move. Refused clicks, on a full table or a gamut covered
 * by the tolerance circle, throw ExperimentError and leave state and log untouched, which Snapshot
 * checks. The last test checks how placement trust decides whether each trial's start counts as
 * reached.
 */
#include "experiment/Sampling.h"

#include "chromaticity/Plane.h"
#include "experiment/ExperimentError.h"
#include "experiment/ExperimentFixture.h"
#include "experiment/KeyDown.h"
#include "experiment/PointerTracking.h"
#include "experiment/StartPointPlacement.h"
#include "report/IoError.h"
#include "report/PopulationStatistics.h"
#include "report/Report.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace chromamatch {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Property;
using testing::StrEq;
using testing::Throws;
using testing::ThrowsMessage;

namespace {

// The fields a refused click must leave as they were.
struct Snapshot {
    // Sample count, the current start point both as plane pixel and as u', v', and the last
    // recorded sample.
    int sampleCount;
    int startPlaneX, startPlaneY;
    double startU, startV;
    Sample last;

    // With no sample recorded the last sample is a default Sample, so two snapshots of an empty
    // record still compare equal.
    explicit Snapshot(const ExperimentState& s)
        : sampleCount(s.Samples().Count()), startPlaneX(s.Start().planeX), startPlaneY(s.Start().planeY),
          startU(s.Start().u), startV(s.Start().v), last(s.Recorded().empty() ? Sample{} : s.Recorded().back())
    {}
    // Compares the count, the start point and the last sample's next start, chosen colour and
    // preset; white and radius are not compared.
    bool operator==(const Snapshot& o) const
    {
        return sampleCount == o.sampleCount && startPlaneX == o.startPlaneX && startPlaneY == o.startPlaneY &&
            startU == o.startU && startV == o.startV && last.nextStartU == o.last.nextStartU &&
            last.nextStartV == o.last.nextStartV && last.chosenU == o.last.chosenU && last.chosenV == o.last.chosenV &&
            last.preset == o.last.preset;
    }
};

}  // namespace

class Sampling : public ExperimentTest {
protected:
    // A pointer move that picked (u, v), on or off the plane.
    void PointAt(double u, double v) { state.ShowPointer(0, 0, {u, v}, ChromaticityToXy(u, v), fake.stimulus); }

    // A click on the colour of plane pixel (planeX, planeY), as the pointer
    // move before it leaves the record.
    void ClickAt(int planeX, int planeY)
    {
        // The pointer move leaves the chosen colour in state; RecordSample then records that
        // colour.
        TrackPointer(state, world, PlaneToScreenX(planeX), PlaneToScreenY(planeY));
        RecordSample(state, world);
    }
};

TEST_F(Sampling, FirstClickInFullOrder)
{
    // Plane pixel (300, 544) gives u' = 300/1180 = 0.2542 and v' = 544/1180 = 0.4610, the values
    // Label4 and Label6 show after the click.
    TrackPointer(state, world, PlaneToScreenX(300), PlaneToScreenY(544));
    const double x = state.Pointer().colour.x;
    const double y = state.Pointer().colour.y;
    // Cleared after the move, so the expected list holds only the click's own entries.
    fake.log.Clear();

    RecordSample(state, world);

    // The start point is drawn during the click; the cursor then jumps to its screen pixel (sx +
    // 256, 767 − sy).
    const int sx = state.Start().planeX;
    const int sy = state.Start().planeY;
    EXPECT_THAT(Log(),
        ElementsAre("UtcClock", "Journal sample 1", "Beep 2000/50", "Beep 3000/50", "Beep 4000/50", "Beep 6000/50",
            "Label4 0.2542", "Label6 0.4610", LabelEntry(23, std::to_string(sx)), LabelEntry(24, std::to_string(sy)),
            CursorEntry(sx + 256, 767 - sy), "Label16 0.3721", "Label17 0.2999", "Label10 1",
            "Label12 0.2542      0.4610", "Label13 0.0000      0.0000"));
    // The clicked colour is still the one shown, not the start point's.
    EXPECT_EQ(state.Pointer().colour.x, x);
    EXPECT_EQ(state.Pointer().colour.y, y);
    EXPECT_EQ(state.Samples().Count(), 1);
    // With one sample the means are its chosen u', v' and both population SDs are 0, matching
    // Label13's 0.0000.
    const ChosenStatistics overall = StatisticsOfChosen(state.Recorded());
    EXPECT_EQ(overall.meanU, 300 / 1180.0);
    EXPECT_EQ(overall.meanV, 544 / 1180.0);
    EXPECT_EQ(overall.sdU, 0.0);
    EXPECT_EQ(overall.sdV, 0.0);
}

// The synced row acknowledges the click: a crash at the cue or at the
// pointer's jump, which the observer takes as "recorded", loses nothing.
TEST_F(Sampling, EachClicksJournalRowComesBeforeItsCueAndThePointersJump)
{
    // Six clicks at columns 310 to 360, so the fifth also writes the running report.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        fake.log.Clear();
        ClickAt(300 + 10 * n, 544);
        const std::vector<std::string>& log = Log();
        // Index of the first log entry starting with the prefix, or the log's size when none does,
        // so an entry a click lacks, such as WriteReport on all but the fifth, counts as coming
        // after the row.
        const auto at = [&log](std::string_view prefix) {
            return std::find_if(log.begin(), log.end(), [&](const std::string& e) { return e.starts_with(prefix); }) -
                log.begin();
        };
        const auto row = at("Journal sample " + std::to_string(n));
        // The journal row itself must be in this click's log.
        ASSERT_LT(row, std::ssize(log));
        EXPECT_LT(row, at("Beep"));
        EXPECT_LT(row, at("SetCursorPos"));
        EXPECT_LT(row, at(LabelEntry(10, "")));
        EXPECT_LT(row, at("WriteReport"));
    }
}

TEST_F(Sampling, StoresTheNextTrialsStartPointWithTheChosenColourAndWhite)
{
    // A white and a slot that differ from start-up, so the stored sample's white, radius and
    // preset must come from the current state.
    state.white = {0.2, 0.45, 0.03};
    state.SetCurrentPreset(7);
    ClickAt(300, 544);

    const Sample& s = state.Samples().At(1);
    // The start point drawn at this click, where the next trial begins.
    EXPECT_EQ(s.nextStartU, state.Start().u);
    EXPECT_EQ(s.nextStartV, state.Start().v);
    // The start point is a whole plane pixel, stored as that pixel over 1180.
    EXPECT_EQ(state.Start().u, state.Start().planeX / 1180.0);
    EXPECT_EQ(state.Start().v, state.Start().planeY / 1180.0);
    EXPECT_TRUE(InGamut(state.Start().planeX, state.Start().planeY));
    // The drawn start lies in the gamut but outside the tolerance circle of the current white.
    EXPECT_FALSE(InCircle(state.Start().u, state.Start().v, 0.2, 0.45, 0.03));
    EXPECT_EQ(s.chosenU, 300 / 1180.0);
    EXPECT_EQ(s.chosenV, 544 / 1180.0);
    EXPECT_EQ(s.whiteU, 0.2);
    EXPECT_EQ(s.whiteV, 0.45);
    EXPECT_EQ(s.radius, 0.03);
    EXPECT_EQ(s.preset, 7);
    // Nothing lies beyond the count to be taken for a sample of some slot.
    EXPECT_EQ(state.Recorded().size(), 1u);
}

TEST_F(Sampling, JournalsEachSampleWithItsColourAndTests)
{
    struct Case {
        const char* name;
        int planeX, planeY;
        ReferenceWhite white;
        bool inGamut, inCircle;
        bool monitorShowsExactly;
    };
    // Plane (283, 543) is about (0.2398, 0.4602), within 0.01 of the white (0.24, 0.46); (300,
    // 544) is about 0.014 away; (10, 10) is outside the gamut.
    const Case cases[] = {
        {"in the gamut, inside the circle", 283, 543, {0.24, 0.46, 0.01}, true, true, true},
        {"in the gamut, outside the circle", 300, 544, {0.24, 0.46, 0.01}, true, false, true},
        {"outside the gamut", 10, 10, {0.24, 0.46, 0.01}, false, false, false},
        {"in the gamut, clipped by the monitor", 300, 544, {0.24, 0.46, 0.01}, true, false, false},
    };
    // Samples accumulate across cases, so each case's sample number is its position in the list.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.white = c.white;
        // The monitor answer is journalled as inMonitor apart from the gamut test, as the clipped
        // case in the gamut shows.
        fake.stimulus.showsExactly = c.monitorShowsExactly;
        ClickAt(c.planeX, c.planeY);
        ++number;
        ASSERT_EQ(fake.journal.samples.size(), static_cast<std::size_t>(number));
        const JournalSample& kept = fake.journal.samples.back();
        const Sample& s = state.Samples().At(number);
        EXPECT_EQ(kept.number, number);
        EXPECT_EQ(kept.sample.nextStartU, s.nextStartU);
        EXPECT_EQ(kept.sample.chosenV, s.chosenV);
        EXPECT_EQ(kept.sample.radius, s.radius);
        EXPECT_EQ(kept.sample.preset, s.preset);
        // The journalled x, y are the pointer's shown colour, not the start point's.
        EXPECT_EQ(kept.x, state.Pointer().colour.x);
        EXPECT_EQ(kept.y, state.Pointer().colour.y);
        EXPECT_EQ(kept.inGamut, c.inGamut);
        EXPECT_EQ(kept.inCircle, c.inCircle);
        EXPECT_EQ(kept.inMonitor, c.monitorShowsExactly);
    }
}

TEST_F(Sampling, JournalsEachTrialsOwnStartWhereThePointerWasPlaced)
{
    // The report's start point is the next trial's; the journal keeps also
    // where this trial began: the start-up placement for the first sample,
    // then the jump after each click.
    const auto placed = [this] {
        // Reads the last cursor jump from the log and turns its screen pixel back into a plane
        // pixel and then into u', v'.
        const std::vector<std::string> log = Log();
        const auto last =
            std::find_if(log.rbegin(), log.rend(), [](const std::string& e) { return e.starts_with("SetCursorPos "); });
        EXPECT_NE(last, log.rend());
        int x = 0, y = 0;
        std::sscanf(last->c_str(), "SetCursorPos %d,%d", &x, &y);
        return PlaneToChromaticity(ScreenToPlaneX(x), ScreenToPlaneY(y));
    };
    // The start-up placement gives the first trial's start, which placed() reads before the first
    // click.
    DrawAndPlaceStartPoint(state, world);
    for (const auto& [planeX, planeY] : {std::pair{300, 544}, {283, 543}, {310, 520}}) {
        // Read before the click, this is where the trial began; read after it, placed() gives the
        // jump to the next trial's start.
        const UvChromaticity start = placed();
        ClickAt(planeX, planeY);
        const JournalSample& kept = fake.journal.samples.back();
        // Every journalled sample must carry its trial start.
        ASSERT_TRUE(kept.trialStart);
        EXPECT_EQ(kept.trialStart->u, start.u);
        EXPECT_EQ(kept.trialStart->v, start.v);
        const UvChromaticity next = placed();
        EXPECT_EQ(kept.sample.nextStartU, next.u);
        EXPECT_EQ(kept.sample.nextStartV, next.v);
    }
    EXPECT_EQ(fake.journal.samples.size(), 3u);
}

TEST_F(Sampling, StatisticsArePopulationFormOverAllSamples)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> chosen;
        const char* means;
        const char* sds;
    };
    // Worked: u' 0.2 and 0.4 have mean 0.3 and deviations ±0.1, so sqrt(0.02 / 2) = 0.1; three
    // samples give sqrt(0.02 / 3) = 0.0816; v' 0.45 to 0.51 give squared deviations summing to
    // 0.002, so sqrt(0.002 / 4) = 0.0224.
    const Case cases[] = {
        // Divided by n: the sample form would give 0.1414.
        {"two samples", {{0.2, 0.5}, {0.4, 0.5}}, "Label12 0.3000      0.5000", "Label13 0.1000      0.0000"},
        {"three samples", {{0.2, 0.3}, {0.3, 0.4}, {0.4, 0.5}}, "Label12 0.3000      0.4000",
            "Label13 0.0816      0.0816"},
        {"presets are pooled", {{0.25, 0.45}, {0.25, 0.47}, {0.25, 0.49}, {0.25, 0.51}}, "Label12 0.2500      0.4800",
            "Label13 0.0000      0.0224"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record per case, so each case's statistics cover only its own samples.
        state = ExperimentState();
        int preset = 1;
        for (const auto& [u, v] : c.chosen) {
            PointAt(u, v);
            // Each sample goes to another slot, yet the shown statistics still pool them all.
            state.SetCurrentPreset(preset++);
            // Cleared before each click, so only the last click's Label12 and Label13 remain to
            // compare.
            fake.log.Clear();
            RecordSample(state, world);
        }
        EXPECT_EQ(state.Samples().Count(), static_cast<int>(c.chosen.size()));
        EXPECT_THAT(fake.log.Only("Label12"), ElementsAre(c.means));
        EXPECT_THAT(fake.log.Only("Label13"), ElementsAre(c.sds));
    }
}

// The record's overall statistics and the report's summary of the same
// samples come from one rule, bit for bit. With v' rows 543 and 650 plain
// double sums give an SD one unit of the last bit off half the distance.
TEST_F(Sampling, OverallStatisticsAreTheReportsSummaryOfTheSameSamples)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> chosenPixels;
    };
    const Case cases[] = {
        {"two samples, v' rows 543 and 650", {{300, 543}, {300, 650}}},
        {"five samples across the gamut", {{300, 543}, {177, 590}, {413, 590}, {354, 472}, {250, 460}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = ExperimentState();
        for (const auto& [planeX, planeY] : c.chosenPixels) {
            const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
            PointAt(uv.u, uv.v);
            RecordSample(state, world);
        }
        // Every sample here has the start-up slot, so the slot summary covers all samples, as the
        // count check confirms.
        const PresetStatistics summary = ComputePresetStatistics(state.Recorded(), state.CurrentPreset());
        const ChosenStatistics overall = StatisticsOfChosen(state.Recorded());
        ASSERT_EQ(summary.count, state.Samples().Count());
        EXPECT_EQ(overall.meanU, summary.meanU);
        EXPECT_EQ(overall.meanV, summary.meanV);
        EXPECT_EQ(overall.sdU, summary.sdU);
        EXPECT_EQ(overall.sdV, summary.sdV);
    }
}

TEST_F(Sampling, WritesTheRunningReportAtEveryFifthSample)
{
    for (int click = 1; click <= 11; ++click) {
        SCOPED_TRACE(click);
        fake.log.Clear();
        ClickAt(300, 500 + click);
        // Clicks 5 and 10 write asvdata.txt; the other nine clicks write no report.
        if (click % 5 == 0) {
            // The last thing the click does, after its sample is counted.
            EXPECT_EQ(fake.log.Last(), "WriteReport asvdata.txt");
            EXPECT_THAT(fake.log.Only("WriteReport"), ElementsAre("WriteReport asvdata.txt"));
        } else {
            EXPECT_THAT(fake.log.Only("WriteReport"), IsEmpty());
        }
    }
    EXPECT_THAT(fake.reports.written, ElementsAre("asvdata.txt", "asvdata.txt"));
}

TEST_F(Sampling, FailedReportKeepsTheSampleAndTheNextMultipleTriesAgain)
{
    for (int click = 1; click <= 4; ++click)
        ClickAt(300, 500 + click);
    // Arms the report fake so that the fifth click's write fails with IoError code 5.
    fake.reports.FailNext(1, 5);
    TrackPointer(state, world, PlaneToScreenX(320), PlaneToScreenY(520));
    fake.log.Clear();

    // The error reaches the caller only after the sample is counted, shown and journalled and the
    // pointer has jumped.
    EXPECT_THAT([&] { RecordSample(state, world); }, Throws<IoError>(Property(&IoError::code, 5)));
    EXPECT_EQ(state.Samples().Count(), 5);
    EXPECT_EQ(state.Samples().At(5).chosenU, 320 / 1180.0);
    EXPECT_EQ(fake.labels.Text(10), "5");
    // Journalled before the report was tried.
    ASSERT_EQ(fake.journal.samples.size(), 5u);
    EXPECT_EQ(fake.journal.samples.back().sample.chosenU, 320 / 1180.0);
    EXPECT_EQ(fake.log.Last(), "WriteReport asvdata.txt");
    // One jump: the next start point was placed before the failing write.
    EXPECT_THAT(fake.log.Only("SetCursorPos"), testing::SizeIs(1));

    fake.log.Clear();
    ClickAt(300, 506);
    EXPECT_EQ(state.Samples().Count(), 6);
    EXPECT_EQ(fake.labels.Text(10), "6");
    // Click 6 is not a multiple of five, so the failed write is not tried again here.
    EXPECT_THAT(fake.log.Only("WriteReport"), IsEmpty());

    for (int click = 7; click <= 10; ++click)
        ClickAt(300, 500 + click);
    // Only the successful write at click 10 is listed; the failed one at click 5 left no file.
    EXPECT_THAT(fake.reports.written, ElementsAre("asvdata.txt"));
    EXPECT_EQ(state.Samples().Count(), 10);
}

TEST_F(Sampling, FullTableRefusesTheClickWithoutAnyEffect)
{
    // SampleCapacity clicks fill the table; the last chosen u' is 1001/1180, so the capacity is
    // 1001.
    for (int click = 1; click <= SampleCapacity; ++click) {
        PointAt(click / 1180.0, 0.5);
        RecordSample(state, world);
    }
    ASSERT_EQ(state.Samples().Count(), SampleCapacity);
    EXPECT_EQ(state.Samples().At(SampleCapacity).chosenU, 1001 / 1180.0);

    // A move after filling, so the refused click has a fresh colour it could have taken.
    TrackPointer(state, world, PlaneToScreenX(300), PlaneToScreenY(544));
    const Snapshot before(state);
    fake.log.Clear();
    EXPECT_THAT([&] { RecordSample(state, world); },
        ThrowsMessage<ExperimentError>(
            StrEq("The sample table is full (1001 samples). Press F4 to save them to data.txt")));
    // No clock reading, journal row, beep or label: the refusal comes before any effect.
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_TRUE(Snapshot(state) == before);
}

TEST_F(Sampling, CoveredGamutRefusesTheClickUntilRIsLowered)
{
    // R 0.2 about the start-up white covers every gamut pixel. The white
    // still steps and stores while the gamut is covered.
    state.SetSelectedParameter(WhiteParameter::Radius);
    // R 0.2 is set directly; Back then stores the current white, radius included, in slot 1.
    state.white.radius = 0.2;
    FormKeyDown(state, world, VirtualKey::Back);
    EXPECT_EQ(state.Preset(1).radius, 0.2);

    TrackPointer(state, world, PlaneToScreenX(300), PlaneToScreenY(544));
    const Snapshot before(state);
    fake.log.Clear();
    // No start point can be drawn outside the circle, so the click is refused before any effect.
    EXPECT_THAT([&] { RecordSample(state, world); },
        ThrowsMessage<ExperimentError>(StrEq("No start point: the tolerance circle covers the whole gamut. Lower R.")));
    EXPECT_THAT(Log(), IsEmpty());
    EXPECT_TRUE(Snapshot(state) == before);

    // The operator lowers R with the keypad minus; the same match then records.
    for (int i = 0; i < 5; ++i)
        FormKeyDown(state, world, VirtualKey::Subtract);
    // Five Subtract presses have lowered R from 0.2 to 0.15, 0.01 per press.
    fake.log.Clear();
    RecordSample(state, world);
    EXPECT_THAT(fake.log.Only("Beep"), ElementsAre("Beep 2000/50", "Beep 3000/50", "Beep 4000/50", "Beep 6000/50"));
    EXPECT_EQ(state.Samples().Count(), 1);
    EXPECT_EQ(state.Samples().At(1).chosenU, 300 / 1180.0);
    // NEAR because five subtractions of 0.01 do not land exactly on 0.15 in double arithmetic.
    EXPECT_NEAR(state.Samples().At(1).radius, 0.15, 1e-15);
    // The start drawn for the next trial lies outside the lowered circle.
    EXPECT_FALSE(InCircle(state.Start().u, state.Start().v, 0.24, 0.46, state.white.radius));
}

TEST_F(Sampling, UsesTheRegionalDecimalSeparator)
{
    // The separator applies to every number label the click writes.
    fake.regional.settings.decimalSymbol = ",";
    ClickAt(300, 544);
    EXPECT_EQ(fake.labels.Text(4), "0,2542");
    EXPECT_EQ(fake.labels.Text(12), "0,2542      0,4610");
    EXPECT_EQ(fake.labels.Text(13), "0,0000      0,0000");
}

}  // namespace chromamatch

namespace chromamatch {

TEST_F(Sampling, MarksEachTrialByWhetherThePointerReachedItsStart)
{
    // Three trials: the motion continues from the start point, then from
    // where the pointer was before the jump (the compositor ignored it),
    // then from the start point again.
    struct Case {
        const char* name;
        PlacementTrust trust;
        std::vector<bool> reached;
    };
    const Case cases[] = {
        {"an X server is believed", PlacementTrust::Trusted, {true, true, true}},
        {"a compositor is checked", PlacementTrust::Checked, {true, false, true}},
        {"no placement is possible", PlacementTrust::Impossible, {false, false, false}},
    };
    // Last cursor jump in the log as screen pixels, or (0, 0) when the log holds no jump.
    const auto lastPlaced = [this] {
        const std::vector<std::string> log = Log();
        const auto last =
            std::find_if(log.rbegin(), log.rend(), [](const std::string& e) { return e.starts_with("SetCursorPos "); });
        std::pair<int, int> at{0, 0};
        if (last != log.rend())
            std::sscanf(last->c_str(), "SetCursorPos %d,%d", &at.first, &at.second);
        return at;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.pointer.trust = c.trust;
        // A fresh record per case, held by the fixture's owner, so samples and placements of an
        // earlier case do not carry over.
        owner = std::make_unique<ExperimentState>();
        ExperimentState& record = *owner;
        fake.journal.samples.clear();
        fake.log.Clear();
        // The pointer starts at screen (600, 300) before the first start point is placed.
        TrackPointer(record, world, 600, 300);
        DrawAndPlaceStartPoint(record, world);
        std::pair<int, int> last{600, 300};
        for (int trial = 0; trial < 3; ++trial) {
            const auto [x, y] = lastPlaced();
            // Trials 0 and 2 move 3 and 2 pixels from the last jump; trial 1 moves one pixel from
            // the previous position, as if the jump had been ignored.
            last = trial == 1 ? std::pair{last.first + 1, last.second + 1} : std::pair{x + 3, y + 2};
            TrackPointer(record, world, last.first, last.second);
            RecordSample(record, world);
        }
        std::vector<bool> reached;
        for (const JournalSample& kept : fake.journal.samples)
            reached.push_back(kept.startReached.value_or(false));
        EXPECT_EQ(reached, c.reached);
        const std::vector<std::string> log = Log();
        // A missed placement is logged exactly once in the Checked and Impossible cases and never
        // when placement is trusted.
        EXPECT_EQ(std::count(log.begin(), log.end(), "MissedPlacement"), c.trust == PlacementTrust::Trusted ? 0 : 1);
    }
}

}  // namespace chromamatch
