#include "console/ExperimentEvents.h"

#include "experiment/ClosingReport.h"
#include "experiment/KeyDown.h"
#include "experiment/PointerTracking.h"
#include "experiment/Sampling.h"

namespace chromamatch {

void ExperimentEvents::MouseMove(int x, int y) { TrackPointer(state_, world_, x, y); }

void ExperimentEvents::Click() { RecordSample(state_, world_); }

void ExperimentEvents::KeyDown(int keyCode) { FormKeyDown(state_, world_, keyCode); }

void ExperimentEvents::BeforeClose() { WriteClosingReport(state_, world_); }

}  // namespace chromamatch
