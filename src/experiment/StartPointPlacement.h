#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

inline constexpr const char* NoStartPointMessage =
    "No start point: the tolerance circle covers the whole gamut. Lower R.";

// Draws the next start point for the current white, stores it in the record,
// shows it on Label23 and Label24 and puts the pointer on it. Throws
// ExperimentError when no start point exists.
void DrawAndPlaceStartPoint(ExperimentState& state, const World& world);

}  // namespace chromamatch
