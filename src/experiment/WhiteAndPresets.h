#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

// The operator's operations on the reference white and the 32 preset slots.
void AdjustWhite(ExperimentState& state, const World& world, int direction);
void SelectParameter(ExperimentState& state, const World& world, int direction);
void SelectPreset(ExperimentState& state, const World& world, int direction);
void StorePreset(ExperimentState& state, const World& world);
void LoadPreset(ExperimentState& state, const World& world);
void ShowParameterMarkers(const ExperimentState& state, const World& world);
void ShowWhite(const ExperimentState& state, const World& world);
void ShowPresetMarkers(const ExperimentState& state, const World& world);

}  // namespace chromamatch
