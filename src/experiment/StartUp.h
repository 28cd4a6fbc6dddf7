#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

// The start-up sequence, run before the window is shown: start cue, device
// open, record, labels, device configuration, first start point, pointer.
// False when the stimulus device cannot be opened; nothing after the open
// has happened then.
bool FormCreate(ExperimentState& state, const World& world);

// FormCreate in its two parts, for a caller that shows the window between
// them: everything up to the first start point (false as FormCreate), and
// then the start point's draw and the pointer's placement on it. The draw
// waits for the clock to tick between failed attempts (about ten
// milliseconds on average), which need not hold back the window's mapping
// as long as it ends before the window's first event.
bool OpenAndInitialise(ExperimentState& state, const World& world);
void PlaceFirstStartPoint(ExperimentState& state, const World& world);

}  // namespace chromamatch
