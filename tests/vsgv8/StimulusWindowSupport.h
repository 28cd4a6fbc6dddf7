#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace chromamatch {

namespace stimulus_test {

// The stimulus library's window, or null when it has none open.
inline QWindow* StimulusWindow()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->objectName() == QLatin1String("vsgv8StimulusWindow"))
            return w;
    return nullptr;
}

// The program's connection to the X server, or null on another platform.
inline xcb_connection_t* XConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline void WaitUntilExposed(QWindow* window)
{
    while (!window->isExposed())
        QCoreApplication::processEvents();
}

}  // namespace stimulus_test

}  // namespace chromamatch
