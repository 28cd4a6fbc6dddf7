#include "console/CursorPointerPlacer.h"

#include "console/StimulusStatusLine.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <iostream>

namespace chromamatch {

CursorPointerPlacer::CursorPointerPlacer(QWidget& window, DisplaySession session) : window_(window), session_(session)
{
    if (session_ == DisplaySession::Xwayland)
        window_.installEventFilter(this);
}

CursorPointerPlacer::~CursorPointerPlacer()
{
    if (session_ != DisplaySession::Xwayland)
        return;
    window_.removeEventFilter(this);
    if (cursorHidden_)
        QGuiApplication::restoreOverrideCursor();
}

void CursorPointerPlacer::SetCursorPos(int x, int y)
{
    // Qt only warns that it cannot; the core marks the trials instead.
    if (session_ == DisplaySession::Wayland)
        return;
    if (session_ == DisplaySession::Xwayland && !cursorHidden_) {
        // The blank cursor is sent to the server before the warp, on the
        // same connection, so Xwayland sees it hidden when the warp comes.
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        cursorHidden_ = true;
    }
    placedX_ = x;
    placedY_ = y;
    const QPoint global = window_.mapToGlobal(QPoint(x, y));
    if (QScreen* screen = window_.screen())
        QCursor::setPos(screen, global);
    else
        QCursor::setPos(global);
}

bool CursorPointerPlacer::eventFilter(QObject* watched, QEvent* event)
{
    // The server reports its own warp as a motion onto the placed pixel; the
    // crosshair comes back with the first motion anywhere else.
    if (watched == &window_ && cursorHidden_ && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (at != QPoint(placedX_, placedY_)) {
            QGuiApplication::restoreOverrideCursor();
            cursorHidden_ = false;
        }
    }
    return false;
}

void CursorPointerPlacer::ReportMissedPlacement()
{
    if (warning_)
        return;
    const QString message = MissedPlacementMessage(session_);
    std::cerr << "chromamatch: " << message.toStdString() << '\n';
    // Below the set-up line and any warning already under it.
    warning_ = AddSetUpWarning(window_, QStringLiteral("PlacementWarning"), message);
}

}  // namespace chromamatch
