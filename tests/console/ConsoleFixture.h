#pragma once

#include "console/ConsoleEvents.h"
#include "console/ConsoleWindow.h"
#include "console/ErrorBox.h"
#include "console/OperatorLabel.h"
#include "fakes/WorkingDirectory.h"
#include "record/OperatorError.h"
#include "report/IoError.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace chromamatch {

// Records what the window passed on, in order: "Move 300,400", "Click",
// "Key 115", "BeforeClose". A test can make any of them throw, and hook code
// into a call to act from inside the handler.
class RecordingEvents : public ConsoleEvents {
public:
    void MouseMove(int x, int y) override { Record("Move " + std::to_string(x) + "," + std::to_string(y)); }
    void Click() override { Record("Click"); }
    void KeyDown(int keyCode) override { Record("Key " + std::to_string(keyCode)); }
    void BeforeClose() override { Record("BeforeClose"); }

    std::vector<std::string> log;
    // Throws with this message from every call whose entry starts with
    // failPrefix: an OperatorError (a report's IoError about failFile when
    // that is set), or with failAsDefect a programming error.
    std::string failPrefix;
    std::string failMessage = "File access denied";
    std::string failFile;
    bool failAsDefect = false;
    std::function<void(const std::string&)> inside;

private:
    void Record(const std::string& entry)
    {
        log.push_back(entry);
        if (inside)
            inside(entry);
        if (failPrefix.empty() || !entry.starts_with(failPrefix))
            return;
        if (failAsDefect)
            throw std::out_of_range(failMessage);
        if (!failFile.empty())
            throw IoError(5).AboutFile(failFile);
        throw OperatorError(failMessage);
    }
};

// Delivers the events the window system has queued, as the event loop would
// between two handlers.
inline void DeliverPendingEvents()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Runs the event loop until it has found no more input waiting, as between
// an operator's key presses: held-back auto-repeats are handled then.
inline void DeliverUntilIdle()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

inline std::string MoveEntry(QPoint at) { return "Move " + std::to_string(at.x()) + "," + std::to_string(at.y()); }

// Records the texts the error box would show instead of blocking on it.
class RecordingPresenter : public ErrorPresenter {
public:
    void ShowError(const std::string& text, const std::string& detail) override
    {
        shown.push_back(text);
        details.push_back(detail);
    }
    std::vector<std::string> shown;
    std::vector<std::string> details;
};

// The console window on the offscreen platform, 1024 by 768 at the origin,
// shown and exposed, with recording events and error box.
class ConsoleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(0, 0, 1024, 768);
        window.AttachEvents(&events);
        window.show();
        window.activateWindow();
        window.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        events.log.clear();
    }
    void TearDown() override
    {
        window.AttachEvents(nullptr);
        window.hide();
        QApplication::processEvents();
    }

    // The centre of label n in window coordinates.
    QPoint Over(int label) { return window.Label(label).geometry().center(); }

    // Mouse input through the window system, so the toolkit routes it to the
    // window or the label under the pointer as it would a real mouse's.
    QWindow* Screen() { return window.windowHandle(); }
    void Move(QPoint at) { QTest::mouseMove(Screen(), at); }
    // A press where the pointer is not yet comes after a move there, as from
    // a real mouse; this puts the pointer there first and forgets that move.
    void PointAt(QPoint at)
    {
        Move(at);
        events.log.clear();
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(Screen(), button, {}, at); }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseRelease(Screen(), button, {}, at); }
    void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(Screen(), button, {}, at); }
    void DoubleClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseDClick(Screen(), button, {}, at);
    }

    ScopedWorkingDirectory directory;
    RecordingEvents events;
    RecordingPresenter presenter;
    ConsoleWindow window{presenter};
};

}  // namespace chromamatch
