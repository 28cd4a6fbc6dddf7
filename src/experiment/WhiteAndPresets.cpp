#include "experiment/WhiteAndPresets.h"

#include "experiment/Cues.h"
#include "experiment/LabelTexts.h"
#include "report/NumberFormat.h"

#include <iterator>
#include <string>

namespace chromamatch {

namespace {

// The white's step, held in the 80-bit extended format like the decimal
// constants of the original arithmetic.
constexpr long double WhiteStep = 0.01L;

double& SelectedValue(ReferenceWhite& white, WhiteParameter parameter)
{
    switch (parameter) {
    case WhiteParameter::WhiteU:
        return white.whiteU;
    case WhiteParameter::WhiteV:
        return white.whiteV;
    case WhiteParameter::Radius:
        break;
    }
    return white.radius;
}

// The parameter's place among the markers, 0 to 2.
int Position(WhiteParameter parameter) { return static_cast<int>(parameter); }

std::string TwoDecimals(double value, const World& world) { return FormatFixed(value, 2, world.regional.Current()); }

const char* Marker(bool selected) { return selected ? SelectedMarker : UnselectedMarker; }

}  // namespace

void AdjustWhite(ExperimentState& state, const World& world, int direction)
{
    Sound(world.tones, direction > 0 ? std::span<const Tone>(Cue::Plus) : std::span<const Tone>(Cue::Minus));
    double& value = SelectedValue(state.white, state.SelectedParameter());
    // 80-bit sum rounded once to double, unbounded: residues such as
    // 2.0837010502455788e-19 for 0.01 - 0.01L are kept, not snapped to the grid.
    const long double sum = static_cast<long double>(value) + direction * WhiteStep;
    value = static_cast<double>(sum);
}

void SelectParameter(ExperimentState& state, const World& world, int direction)
{
    const int next = Position(state.SelectedParameter()) + direction;
    if (next < 0 || next >= static_cast<int>(std::size(WhiteParameters)))
        return;
    state.SetSelectedParameter(WhiteParameters[next]);
    Sound(world.tones, Cue::Selection);
}

void SelectPreset(ExperimentState& state, const World& world, int direction)
{
    const int next = state.CurrentPreset() + direction;
    if (next >= 1 && next <= PresetCount)
        state.SetCurrentPreset(next);
    // Unlike the parameter selection, a step against the end still sounds.
    Sound(world.tones, Cue::Selection);
}

void StorePreset(ExperimentState& state, const World& world)
{
    const ReferenceWhite& white = state.white;
    const int slot = state.CurrentPreset();
    state.Preset(slot) = white;
    world.labels.SetLabelText(LabelNumber::SlotContent(slot),
        "u'=" + TwoDecimals(white.whiteU, world) + "   v'=" + TwoDecimals(white.whiteV, world) +
            "   R=" + TwoDecimals(white.radius, world));
    world.journal.AppendPresetStore(JournalPresetStore{slot, white, state.Samples().Count()});
    Sound(world.tones, Cue::Store);
}

void LoadPreset(ExperimentState& state, const World& world)
{
    state.white = state.Preset(state.CurrentPreset());
    ShowWhite(state, world);
    Sound(world.tones, Cue::Load);
}

void ShowParameterMarkers(const ExperimentState& state, const World& world)
{
    for (WhiteParameter parameter : WhiteParameters)
        world.labels.SetLabelText(
            LabelNumber::WhiteUMarker + Position(parameter), Marker(parameter == state.SelectedParameter()));
}

void ShowWhite(const ExperimentState& state, const World& world)
{
    world.labels.SetLabelText(LabelNumber::WhiteU, TwoDecimals(state.white.whiteU, world));
    world.labels.SetLabelText(LabelNumber::WhiteV, TwoDecimals(state.white.whiteV, world));
    world.labels.SetLabelText(LabelNumber::Radius, TwoDecimals(state.white.radius, world));
}

void ShowPresetMarkers(const ExperimentState& state, const World& world)
{
    for (int slot = 1; slot <= PresetCount; ++slot)
        world.labels.SetLabelText(LabelNumber::SlotMarker(slot), Marker(slot == state.CurrentPreset()));
}

}  // namespace chromamatch
