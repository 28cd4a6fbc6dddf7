#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

// A pointer move reported by the window at (X, Y), window pixels from the
// top-left corner.
void TrackPointer(ExperimentState& state, const World& world, int X, int Y);

}  // namespace chromamatch
