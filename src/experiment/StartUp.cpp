#include "experiment/StartUp.h"

#include "experiment/Cues.h"
#include "experiment/LabelTexts.h"
#include "experiment/StartPointPlacement.h"
#include "report/NumberFormat.h"

namespace chromamatch {

bool OpenAndInitialise(ExperimentState& state, const World& world)
{
    // The start cue sounds even when the device then fails to open.
    Sound(world.tones, Cue::Start);
    if (world.stimulus.OpenStimulusDevice() < 0)
        return false;

    state = ExperimentState();
    // The whole number, until the first pointer move writes four decimals.
    world.labels.SetLabelText(
        LabelNumber::Luminance, FormatInteger(static_cast<int>(state.Pointer().colour.luminance)));
    world.stimulus.ConfigureStimulusDevice();

    world.labels.SetLabelText(LabelNumber::WhiteU, FormatFixed(state.white.whiteU, 2, world.regional.Current()));
    world.labels.SetLabelText(LabelNumber::WhiteV, FormatFixed(state.white.whiteV, 2, world.regional.Current()));
    world.labels.SetLabelText(LabelNumber::Radius, FormatFixed(state.white.radius, 2, world.regional.Current()));
    // The other markers keep their design caption "O".
    world.labels.SetLabelText(LabelNumber::WhiteUMarker, SelectedMarker);
    world.labels.SetLabelText(LabelNumber::SlotMarker(1), SelectedMarker);

    return true;
}

void PlaceFirstStartPoint(ExperimentState& state, const World& world) { DrawAndPlaceStartPoint(state, world); }

bool FormCreate(ExperimentState& state, const World& world)
{
    if (!OpenAndInitialise(state, world))
        return false;
    PlaceFirstStartPoint(state, world);
    return true;
}

}  // namespace chromamatch
