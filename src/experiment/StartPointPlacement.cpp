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
    state.SetStart(*point);
}

void PlaceStartPoint(ExperimentState& state, const World& world)
{
    const StartPoint& start = state.Start();
    world.labels.SetLabelText(LabelNumber::StartPlaneX, FormatInteger(start.planeX));
    world.labels.SetLabelText(LabelNumber::StartPlaneY, FormatInteger(start.planeY));
    const int x = PlaneToScreenX(start.planeX);
    const int y = PlaneToScreenY(start.planeY);
    world.pointer.SetCursorPos(x, y);
    state.placement.Placed(x, y);
    if (world.pointer.Trust() == PlacementTrust::Impossible && state.placement.Impossible())
        world.pointer.ReportMissedPlacement();
}

void DrawAndPlaceStartPoint(ExperimentState& state, const World& world)
{
    DrawNextStartPoint(state, world);
    PlaceStartPoint(state, world);
}

}  // namespace chromamatch
