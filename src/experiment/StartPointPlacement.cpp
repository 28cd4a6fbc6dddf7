#include "experiment/StartPointPlacement.h"

#include "chromaticity/Plane.h"
#include "chromaticity/StartPoint.h"
#include "experiment/ExperimentError.h"
#include "experiment/LabelTexts.h"
#include "report/NumberFormat.h"

#include <vector>

namespace {

struct GamutColumn {
    int planeX;
    int firstRow;
    int lastRow;
};

// Rows from the first to the last gamut pixel of every plane column that has
// one; built once, as the gamut is fixed.
const std::vector<GamutColumn>& GamutColumns()
{
    static const std::vector<GamutColumn> columns = [] {
        std::vector<GamutColumn> found;
        for (int x = 0; x < PlaneSize; ++x) {
            int first = -1;
            int last = -1;
            for (int y = 0; y < PlaneSize; ++y) {
                if (InGamut(x, y) == 1) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
            if (first >= 0)
                found.push_back({x, first, last});
        }
        return found;
    }();
    return columns;
}

}

bool StartPointExists(const ReferenceWhite& white)
{
    // The first gamut columns lie far from any white inside the gamut, so a
    // usable white is usually settled by the first pixel tried; only a circle
    // that covers (nearly) the whole gamut visits all 61,585 gamut pixels.
    for (const GamutColumn& column : GamutColumns()) {
        for (int y = column.firstRow; y <= column.lastRow; ++y) {
            if (InGamut(column.planeX, y) != 1)
                continue;
            const UvChromaticity uv = PlaneToChromaticity(column.planeX, y);
            if (InCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius) == 0)
                return true;
        }
    }
    return false;
}

void DrawAndPlaceStartPoint(ExperimentState& state, const World& world)
{
    const std::optional<StartPoint> point = DrawStartPoint(state.white, world.clock);
    if (!point)
        throw ExperimentError(NoStartPointMessage);
    state.startPlaneX = point->planeX;
    state.startPlaneY = point->planeY;
    state.startU = point->u;
    state.startV = point->v;
    world.labels.SetLabelText(LabelNumber::StartPlaneX, FormatInteger(state.startPlaneX));
    world.labels.SetLabelText(LabelNumber::StartPlaneY, FormatInteger(state.startPlaneY));
    world.pointer.SetCursorPos(PlaneToScreenX(state.startPlaneX), PlaneToScreenY(state.startPlaneY));
}
