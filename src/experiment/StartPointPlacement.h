#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/ReferenceWhite.h"
#include "experiment/World.h"

inline constexpr const char* NoStartPointMessage =
    "No start point: the tolerance circle covers the whole gamut. Lower R.";

// Whether some plane pixel lies in the gamut and outside the tolerance circle
// of the white, by the same two tests the start-point draw makes. Reads no
// clock, so asking first leaves the draw's seed untouched.
bool StartPointExists(const ReferenceWhite& white);

// Draws the next start point for the current white, stores it in the record,
// shows it on Label23 and Label24 and puts the pointer on it. Throws
// ExperimentError when no start point exists.
void DrawAndPlaceStartPoint(ExperimentState& state, const World& world);
