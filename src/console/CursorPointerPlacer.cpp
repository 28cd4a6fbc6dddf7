#include "console/CursorPointerPlacer.h"

#include <QCursor>
#include <QScreen>
#include <QWidget>

namespace chromamatch {

void CursorPointerPlacer::SetCursorPos(int x, int y)
{
    const QPoint global = window_.mapToGlobal(QPoint(x, y));
    if (QScreen* screen = window_.screen())
        QCursor::setPos(screen, global);
    else
        QCursor::setPos(global);
}

}  // namespace chromamatch
