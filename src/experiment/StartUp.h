#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

// The start-up sequence, run before the window is shown: start cue, device
// open, record, labels, device configuration, first start point, pointer.
// False when the stimulus device cannot be opened; nothing after the open
// has happened then.
bool FormCreate(ExperimentState& state, const World& world);

}  // namespace chromamatch
