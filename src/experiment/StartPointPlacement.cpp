#include "experiment/StartPointPlacement.h"

#include "chromaticity/Plane.h"
#include "chromaticity/StartPoint.h"
#include "experiment/ExperimentError.h"
#include "experiment/LabelTexts.h"
#include "report/NumberFormat.h"

namespace chromamatch {

void DrawNextStartPoint(ExperimentState& state, const World& world)
{
    const std::optional<StartPoint> point =
        DrawStartPoint(state.white, [&world] { return world.clock.MillisecondsSinceMidnight(); });
    if (!point)
        throw ExperimentError(NoStartPointMessage);
    state.startPlaneX = point->planeX;
    state.startPlaneY = point->planeY;
    state.startU = point->u;
    state.startV = point->v;
}

void PlaceStartPoint(const ExperimentState& state, const World& world)
{
    world.labels.SetLabelText(LabelNumber::StartPlaneX, FormatInteger(state.startPlaneX));
    world.labels.SetLabelText(LabelNumber::StartPlaneY, FormatInteger(state.startPlaneY));
    world.pointer.SetCursorPos(PlaneToScreenX(state.startPlaneX), PlaneToScreenY(state.startPlaneY));
}

void DrawAndPlaceStartPoint(ExperimentState& state, const World& world)
{
    DrawNextStartPoint(state, world);
    PlaceStartPoint(state, world);
}

}  // namespace chromamatch
