#pragma once

#include "OutputBits.h"

#include <QRect>
#include <QString>

class QWindow;

namespace vsgv8 {

// What the window system says of a window that has a native window.

// Its visual (X11) or its surface format.
SurfaceFacts AskSurface(const QWindow& window);

// Where a window is and the screen it is on.
struct WindowWhere {
    QString screenName;  // empty where no screen holds it
    QRect screenGeometry;
    QRect geometry;
};

// On X11 the server's own geometry of the window, not the toolkit's, which
// takes a requested move as done before the window manager has answered;
// elsewhere the toolkit's, the only one there is (a Wayland client is not
// told where its window is).
WindowWhere AskWhere(const QWindow& window);

}  // namespace vsgv8
