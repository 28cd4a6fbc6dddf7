#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

inline constexpr const char* NoStartPointMessage =
    "No start point: the tolerance circle covers the whole gamut. Lower R.";

// Draws the next start point for the current white and stores it in the
// record. Throws ExperimentError when no start point exists.
void DrawNextStartPoint(ExperimentState& state, const World& world);

// Shows the stored start point on Label23 and Label24 and puts the pointer on
// it; where the pointer cannot be placed at all, the trial is marked and the
// operator told (once per run).
void PlaceStartPoint(ExperimentState& state, const World& world);

// Both of the above.
void DrawAndPlaceStartPoint(ExperimentState& state, const World& world);

}  // namespace chromamatch
