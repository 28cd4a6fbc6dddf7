#include "experiment/Sampling.h"

#include "chromaticity/Plane.h"
#include "chromaticity/StartPointCandidates.h"
#include "experiment/Cues.h"
#include "experiment/ExperimentError.h"
#include "experiment/LabelTexts.h"
#include "experiment/PointerPlacer.h"
#include "experiment/RecordReport.h"
#include "experiment/StartPointPlacement.h"
#include "report/NumberFormat.h"
#include "report/PopulationStatistics.h"

#include <string>

namespace chromamatch {

namespace {

constexpr const char* TableFullMessage = "The sample table is full (1001 samples). Press F4 to save them to data.txt";
constexpr int ReportEvery = 5;
constexpr const char* PairSeparator = "      ";  // six blanks between the u' and v' columns

std::string Pair(double u, double v, const World& world)
{
    return FormatFixed(u, 4, world.regional.Current()) + PairSeparator + FormatFixed(v, 4, world.regional.Current());
}

}  // namespace

void RecordSample(ExperimentState& state, const World& world)
{
    // Both refusals come before anything else, so the click leaves no trace
    // and the observer's match can be clicked again.
    if (state.Samples().Full())
        throw ExperimentError(TableFullMessage);
    if (!AnyStartPointCandidate(state.white))
        throw ExperimentError(NoStartPointMessage);

    // The start point stored with this sample is where the next trial begins,
    // so it is drawn (seeded from the time of the click) before the row; the
    // journal keeps this trial's own start as well.
    const TrialStart trialStart{state.Start().u, state.Start().v};
    // An X server moves its pointer when asked: nothing is left to check.
    const bool startReached = world.pointer.Trust() == PlacementTrust::Trusted || state.placement.StartReached();
    DrawNextStartPoint(state, world);
    const PointerReading& pointer = state.Pointer();
    const Sample sample{
        state.Start().u,
        state.Start().v,
        pointer.u,
        pointer.v,
        state.white.whiteU,
        state.white.whiteV,
        state.white.radius,
        state.CurrentPreset(),
    };
    const int n = state.AppendSample(sample);
    // The journal's row, written and synced, is what takes the sample: the
    // cue, the jump to the next start point and the count the observer sees
    // all come after it, so a crash after any of them loses nothing.
    world.journal.AppendSample(JournalSample{
        n,
        sample,
        pointer.colour.x,
        pointer.colour.y,
        InGamut(pointer.planeX, pointer.planeY),
        InCircle(pointer.u, pointer.v, state.white.whiteU, state.white.whiteV, state.white.radius),
        pointer.inMonitor,
        trialStart,
        startReached,
    });

    Sound(world.tones, Cue::Sample);
    world.labels.SetLabelText(LabelNumber::ChosenU, FormatFixed(pointer.u, 4, world.regional.Current()));
    world.labels.SetLabelText(LabelNumber::ChosenV, FormatFixed(pointer.v, 4, world.regional.Current()));
    PlaceStartPoint(state, world);
    world.labels.SetLabelText(LabelNumber::ChosenX, FormatFixed(pointer.colour.x, 4, world.regional.Current()));
    world.labels.SetLabelText(LabelNumber::ChosenY, FormatFixed(pointer.colour.y, 4, world.regional.Current()));
    world.labels.SetLabelText(LabelNumber::SampleCount, FormatInteger(n));

    // Over all samples whatever their preset, by the report's rule.
    const ChosenStatistics overall = StatisticsOfChosen(state.Recorded());
    world.labels.SetLabelText(LabelNumber::Means, Pair(overall.meanU, overall.meanV, world));
    world.labels.SetLabelText(LabelNumber::StandardDeviations, Pair(overall.sdU, overall.sdV, world));

    // A failing write leaves this sample recorded; the next multiple tries again.
    if (n % ReportEvery == 0)
        WriteRecordReport(state, world, RunningReportFile);
}

}  // namespace chromamatch
