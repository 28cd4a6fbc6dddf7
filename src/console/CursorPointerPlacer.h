#pragma once

#include "console/DisplaySession.h"
#include "experiment/PointerPlacer.h"

#include <QObject>

class QLabel;
class QWidget;

namespace chromamatch {

// Moves the mouse pointer to a pixel given in the window's coordinates, the
// same numbers its mouse events report, wherever a window manager has put the
// window. The move comes back as an ordinary mouse-move event later.
//
// Through Xwayland the compositor follows a warp only while the X cursor is
// hidden over the window, so the cursor is blank from each placement until
// the next motion of the observer's own. A native Wayland window cannot move
// the pointer at all and does not try.
class CursorPointerPlacer : public QObject, public PointerPlacer {
public:
    explicit CursorPointerPlacer(QWidget& window) : CursorPointerPlacer(window, DetectDisplaySession()) {}
    CursorPointerPlacer(QWidget& window, DisplaySession session);
    ~CursorPointerPlacer() override;

    void SetCursorPos(int x, int y) override;
    PlacementTrust Trust() const override { return TrustOf(session_); }
    // In dark red on the window, below the set-up line, and once on
    // standard error.
    void ReportMissedPlacement() override;

    DisplaySession Session() const { return session_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    DisplaySession session_;
    bool cursorHidden_ = false;
    int placedX_ = 0;
    int placedY_ = 0;
    QLabel* warning_ = nullptr;
};

}  // namespace chromamatch
