#pragma once

namespace chromamatch {

// How far a placement of the pointer can be believed.
enum class PlacementTrust {
    // The display server owns the pointer and moves it when asked (X11).
    Trusted,
    // A compositor owns the pointer and may ignore the request (Xwayland):
    // each placement is judged by the motion that follows it.
    Checked,
    // Placement cannot work at all (a native Wayland client).
    Impossible,
};

// Moves the mouse pointer to a pixel of the control screen, in the same
// coordinates as the positions the window reports. The move comes back as an
// ordinary pointer event after the current handler has returned.
class PointerPlacer {
public:
    virtual ~PointerPlacer() = default;
    virtual void SetCursorPos(int x, int y) = 0;
    virtual PlacementTrust Trust() const { return PlacementTrust::Trusted; }
    // A placement did not take effect: the operator is told what to do. The
    // core calls it once per run.
    virtual void ReportMissedPlacement() {}
};

}  // namespace chromamatch
