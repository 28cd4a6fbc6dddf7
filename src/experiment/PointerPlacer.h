#pragma once

namespace chromamatch {

// Moves the mouse pointer to a pixel of the control screen, in the same
// coordinates as the positions the window reports. The move comes back as an
// ordinary pointer event after the current handler has returned.
class PointerPlacer {
public:
    virtual ~PointerPlacer() = default;
    virtual void SetCursorPos(int x, int y) = 0;
};

}  // namespace chromamatch
