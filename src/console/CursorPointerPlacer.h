#pragma once

#include "experiment/PointerPlacer.h"

class QWidget;

namespace chromamatch {

// Moves the mouse pointer to a pixel given in the window's coordinates, the
// same numbers its mouse events report, wherever a window manager has put the
// window. The move comes back as an ordinary mouse-move event later.
class CursorPointerPlacer : public PointerPlacer {
public:
    explicit CursorPointerPlacer(QWidget& window) : window_(window) {}
    void SetCursorPos(int x, int y) override;

private:
    QWidget& window_;
};

}  // namespace chromamatch
