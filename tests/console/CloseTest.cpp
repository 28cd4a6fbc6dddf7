#include "console/CloseSignals.h"

#include "ConsoleFixture.h"

#include <csignal>

namespace {

using Log = std::vector<std::string>;
using CloseTest = ConsoleFixture;

// QTest presses the modifier keys first, as a keyboard does: Alt is a
// key-down of its own (code 18) before F4.
TEST_F(CloseTest, AltF4ReachesTheKeyHandlerAsF4FirstThenClosesTheWindow)
{
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(events.log, (Log{"Key 18/2", "Key 115/2"}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CloseTest, AltF4WhoseReportFailsShowsTheErrorAndLeavesTheWindowOpenUntilAWriteSucceeds)
{
    events.failPrefix = "Key 115";
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(presenter.shown, Log{"File access denied."});
    EXPECT_TRUE(window.isVisible());

    events.failPrefix.clear();
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(events.log, (Log{"Key 18/2", "Key 115/2", "Key 18/2", "Key 115/2"}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CloseTest, F4WithoutAltOrWithCtrlWritesAndTheWindowStaysOpen)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                            Qt::KeyboardModifiers(Qt::ShiftModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)})
        QTest::keyClick(&window, Qt::Key_F4, modifiers);
    EXPECT_EQ(events.log, (Log{"Key 115/0", "Key 16/1", "Key 115/1", "Key 17/4", "Key 115/4", "Key 17/4",
                               "Key 18/6", "Key 115/6"}));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CloseTest, ACloseRequestFromOutsideWritesTheReportFirst)
{
    EXPECT_TRUE(window.close());
    EXPECT_EQ(events.log, Log{"BeforeClose"});
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CloseTest, ACloseRequestFromOutsideWhoseReportFailsLeavesTheWindowOpen)
{
    events.failPrefix = "BeforeClose";
    QCloseEvent request;
    QApplication::sendEvent(&window, &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_EQ(presenter.shown, Log{"File access denied."});
    EXPECT_TRUE(window.isVisible());
}

// Closes its window from inside the error box, as a signal arriving while
// the box is up would.
class ClosingPresenter : public ErrorPresenter {
public:
    void ShowError(const std::string&, const std::string&) override
    {
        target->close();
        openDuringBox = target->isVisible();
    }
    ConsoleWindow* target = nullptr;
    bool openDuringBox = false;
};

TEST(CloseDuringErrorBoxTest, ACloseRequestWhileAnErrorBoxIsUpWaitsForTheEventToEnd)
{
    ScopedWorkingDirectory directory;
    RecordingEvents events;
    ClosingPresenter closing;
    ConsoleWindow window(closing);
    closing.target = &window;
    window.setGeometry(0, 0, 1024, 768);
    window.AttachEvents(&events);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(700, 600));
    events.log.clear();

    events.failPrefix = "Click";
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(700, 600));
    EXPECT_TRUE(closing.openDuringBox);
    EXPECT_EQ(events.log, (Log{"Click", "BeforeClose"}));
    EXPECT_FALSE(window.isVisible());
    window.AttachEvents(nullptr);
}

TEST_F(CloseTest, TermAndInterruptSignalsBecomeCloseRequestsThatWriteTheReportFirst)
{
    for (int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        events.log.clear();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        CloseSignals closeSignals(window);

        events.failPrefix = "BeforeClose";
        std::raise(signalNumber);
        DeliverPendingEvents();
        EXPECT_EQ(events.log, Log{"BeforeClose"});
        EXPECT_TRUE(window.isVisible());

        events.failPrefix.clear();
        std::raise(signalNumber);
        DeliverPendingEvents();
        EXPECT_EQ(events.log, (Log{"BeforeClose", "BeforeClose"}));
        EXPECT_FALSE(window.isVisible());
    }
}

}
