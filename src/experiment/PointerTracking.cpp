#include "experiment/PointerTracking.h"

#include "chromaticity/Plane.h"
#include "experiment/Cues.h"
#include "experiment/LabelTexts.h"
#include "report/NumberFormat.h"

#include <algorithm>
#include <string>

namespace chromamatch {

namespace {
constexpr int LastPlaneColumn = PlaneOriginX + PlaneSize - 1;  // screen column 1023
constexpr int LastPlaneRow = PlaneSize - 1;  // screen row 767
}  // namespace

void TrackPointer(ExperimentState& state, const World& world, int X, int Y)
{
    // The pointer is kept on the plane in both directions, on a screen of any
    // size, and this event already takes the kept position: a click that
    // comes before the pointer's move is reported records a point of the
    // plane, never one beside or below it.
    // Where the compositor may ignore a placement, the reports after one
    // tell whether the trial really began at its start point.
    if (world.pointer.Trust() == PlacementTrust::Checked) {
        switch (state.placement.Moved(X, Y)) {
        case StartPlacementCheck::Finding::PlaceAgain:
            world.pointer.SetCursorPos(state.placement.TargetX(), state.placement.TargetY());
            return;
        case StartPlacementCheck::Finding::FirstMiss:
            world.pointer.ReportMissedPlacement();
            break;
        case StartPlacementCheck::Finding::Nothing:
            break;
        }
    }

    const int keptX = std::clamp(X, PlaneOriginX, LastPlaneColumn);
    const int keptY = std::clamp(Y, 0, LastPlaneRow);
    if (keptX != X || keptY != Y) {
        world.pointer.SetCursorPos(keptX, keptY);
        if (world.pointer.Trust() == PlacementTrust::Checked)
            state.placement.Kept(keptX, keptY);
    }
    X = keptX;
    Y = keptY;

    const int planeX = ScreenToPlaneX(X);
    const int planeY = ScreenToPlaneY(Y);
    world.labels.SetLabelText(
        LabelNumber::CursorPosition, "Cursor Position: X=" + FormatInteger(planeX) + ", Y=" + FormatInteger(planeY));

    const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
    world.labels.SetLabelText(
        LabelNumber::Luminance, FormatFixed(state.Pointer().colour.luminance, 4, world.regional.Current()));

    state.ShowPointer(planeX, planeY, uv, ChromaticityToXy(uv.u, uv.v), world.stimulus);
    const PointerReading& pointer = state.Pointer();

    const bool inGamut = InGamut(pointer.planeX, pointer.planeY);
    world.labels.SetLabelText(LabelNumber::GamutTest, "InGamut " + FormatInteger(inGamut ? 1 : 0));
    const bool inCircle = InCircle(pointer.u, pointer.v, state.white.whiteU, state.white.whiteV, state.white.radius);
    world.labels.SetLabelText(LabelNumber::CircleTest, "InCircle " + FormatInteger(inCircle ? 1 : 0));
    // What the monitor could show; the gamut test and its cue stay the plane's.
    world.labels.SetLabelText(LabelNumber::MonitorTest, "InMonitor " + FormatInteger(pointer.inMonitor ? 1 : 0));

    if (!inGamut)
        Sound(world.tones, Cue::OutOfGamut);
}

}  // namespace chromamatch
