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

inline void WaitUntilExposed(QWindow* window)
{
    while (!window->isExposed())
        QCoreApplication::processEvents();
}

}  // namespace stimulus_test

}  // namespace chromamatch
