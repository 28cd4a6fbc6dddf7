#include "console/CloseSignals.h"

#include "ConsoleFixture.h"

#include <QMessageBox>

#include <chrono>
#include <csignal>
#include <cstring>
#include <utility>

namespace chromamatch {

namespace {

using Log = std::vector<std::string>;
using CloseTest = ConsoleFixture;

// QTest presses the modifier keys first, as a keyboard does: Alt is a
// key-down of its own (code 18) before F4.
TEST_F(CloseTest, AltF4ReachesTheKeyHandlerAsF4FirstThenClosesTheWindow)
{
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(events.log, (Log{"Key 18", "Key 115"}));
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
    EXPECT_EQ(events.log, (Log{"Key 18", "Key 115", "Key 18", "Key 115"}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CloseTest, F4WithoutAltOrWithCtrlWritesAndTheWindowStaysOpen)
{
    for (Qt::KeyboardModifiers modifiers :
        {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
            Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)})
        QTest::keyClick(&window, Qt::Key_F4, modifiers);
    EXPECT_EQ(events.log, (Log{"Key 115", "Key 16", "Key 115", "Key 17", "Key 115", "Key 17", "Key 18", "Key 115"}));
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

// A window of its own for each case: ending it is for good.
struct ShownWindow {
    explicit ShownWindow(ErrorPresenter& errors) : window(errors)
    {
        window.setGeometry(0, 0, 1024, 768);
        window.AttachEvents(&events);
        window.show();
        window.activateWindow();
        window.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        events.log.clear();
    }
    ~ShownWindow() { window.AttachEvents(nullptr); }

    RecordingEvents events;
    ConsoleWindow window;
};

const std::string AccessDenied = "ended without writing \"data.txt\": File access denied.";

TEST(EndingSignalTest, EachEndsTheProgramAfterOneTryOfTheClosingReportWithoutAnErrorBox)
{
    ScopedWorkingDirectory directory;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        for (const bool reportFails : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signalNumber)) + (reportFails ? ", report fails" : ""));
            RecordingPresenter presenter;
            ShownWindow shown(presenter);
            CloseSignals closeSignals(shown.window);
            if (reportFails) {
                shown.events.failPrefix = "BeforeClose";
                shown.events.failFile = "data.txt";
            }
            std::raise(signalNumber);
            DeliverPendingEvents();
            EXPECT_EQ(shown.events.log, Log{"BeforeClose"});
            EXPECT_FALSE(shown.window.isVisible());
            EXPECT_TRUE(presenter.shown.empty());
            EXPECT_EQ(shown.window.UnsavedReport(), reportFails ? AccessDenied : "");
        }
    }
}

TEST(EndingSignalTest, SignalsThatAskNothingOfTheProgramChangeNothing)
{
    ScopedWorkingDirectory directory;
    RecordingPresenter presenter;
    ShownWindow shown(presenter);
    // Started under nohup: the terminal's hangup is not for this program.
    std::signal(SIGHUP, SIG_IGN);
    {
        CloseSignals closeSignals(shown.window);
        for (const int signalNumber : {SIGPIPE, SIGUSR1, SIGUSR2, SIGXFSZ, SIGHUP})
            std::raise(signalNumber);
        DeliverPendingEvents();
    }
    EXPECT_EQ(std::signal(SIGHUP, SIG_DFL), SIG_IGN) << "the disposition found at start-up is put back";
    EXPECT_TRUE(shown.events.log.empty());
    EXPECT_TRUE(shown.window.isVisible());
}

TEST(EndingSignalTest, InputQueuedBehindTheBusyHandlerIsDroppedHeldRepeatsIncluded)
{
    ScopedWorkingDirectory directory;
    const auto keyDown = [](Qt::Key key, bool autoRepeat) {
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Plus ? Qt::KeypadModifier : Qt::NoModifier;
        return new QKeyEvent(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    };
    for (const bool repeatHeldBefore : {false, true}) {
        SCOPED_TRACE(repeatHeldBefore ? "a repeat held back when the signal comes" : "input queued behind the signal");
        RecordingPresenter presenter;
        ShownWindow shown(presenter);
        CloseSignals closeSignals(shown.window);
        QTest::mouseMove(shown.window.windowHandle(), QPoint(700, 600));
        shown.events.log.clear();

        // The signal comes while the key-down sounds its tone, with keys, a
        // held key's repeat and a click queued behind it.
        bool signalled = false;
        shown.events.inside = [&](const std::string&) {
            if (repeatHeldBefore || std::exchange(signalled, true))
                return;
            std::raise(SIGTERM);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::postEvent(&shown.window, keyDown(Qt::Key_Right, false));
            QCoreApplication::postEvent(&shown.window, keyDown(Qt::Key_Plus, true));
            QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {}, QPoint(700, 600));
        };
        std::unique_ptr<QKeyEvent> press(keyDown(Qt::Key_Plus, false));
        QApplication::sendEvent(&shown.window, press.get());
        if (repeatHeldBefore) {
            std::unique_ptr<QKeyEvent> repeat(keyDown(Qt::Key_Plus, true));
            QApplication::sendEvent(&shown.window, repeat.get());
            std::raise(SIGTERM);
        }
        DeliverUntilIdle();
        EXPECT_EQ(shown.events.log, (Log{"Key 107", "BeforeClose"}));
        EXPECT_FALSE(shown.window.isVisible());
    }
}

// The real box, up for a failed report when the signal comes.
TEST(EndingSignalTest, AnErrorBoxThatIsUpIsClosedWithoutItsOk)
{
    ScopedWorkingDirectory directory;
    MessageBoxPresenter boxes;
    ShownWindow shown(boxes);
    CloseSignals closeSignals(shown.window);

    bool signalled = false;
    int polls = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(top) == nullptr || !top->isVisible())
                continue;
            if (!signalled) {
                signalled = true;
                std::raise(SIGTERM);
            } else if (++polls > 500) {
                top->close();  // never wait for ever on a box the signal left up
            }
        }
    });
    poll.start();
    shown.events.failPrefix = "Key 115";
    QTest::keyClick(&shown.window, Qt::Key_F4);
    poll.stop();

    EXPECT_TRUE(signalled);
    EXPECT_LE(polls, 500) << "the box waited for its OK";
    EXPECT_EQ(shown.events.log, (Log{"Key 115", "BeforeClose"}));
    EXPECT_FALSE(shown.window.isVisible());
    EXPECT_EQ(shown.window.UnsavedReport(), "");
}

// A box put up between events (the journal's, queued at start-up) or over an
// event's own box: the signal closes every box, whichever event put it up.
TEST(EndingSignalTest, EveryBoxThatIsUpIsClosedWhateverPutItUp)
{
    const struct {
        const char* name;
        bool overAnEventsBox;
        Log events;
    } cases[] = {
        {"between events", false, Log{"BeforeClose"}},
        {"over an event's box", true, Log{"Key 115", "BeforeClose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        MessageBoxPresenter boxes;
        ShownWindow shown(boxes);
        CloseSignals closeSignals(shown.window);
        const auto boxesUp = [] {
            QList<QWidget*> up;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(top) != nullptr && top->isVisible())
                    up.append(top);
            return up;
        };

        bool signalled = false;
        int polls = 0;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QList<QWidget*> up = boxesUp();
            if (!signalled && up.size() == (c.overAnEventsBox ? 2 : 1)) {
                signalled = true;
                std::raise(SIGTERM);
            } else if (++polls > 500) {
                for (QWidget* box : up)
                    box->close();  // never wait for ever on a box the signal left up
            }
        });
        poll.start();
        QTimer::singleShot(0, &shown.window, [&boxes] { boxes.ShowError("The journal cannot be created.", {}); });
        if (c.overAnEventsBox) {
            shown.events.failPrefix = "Key 115";
            QTest::keyClick(&shown.window, Qt::Key_F4);
        }
        while ((shown.window.isVisible() || !boxesUp().empty()) && polls <= 500)
            QTest::qWait(10);
        poll.stop();

        EXPECT_TRUE(signalled);
        EXPECT_LE(polls, 500) << "a box waited for its OK";
        EXPECT_EQ(shown.events.log, c.events);
        EXPECT_FALSE(shown.window.isVisible());
        EXPECT_TRUE(boxesUp().empty());
    }
}

enum class Request { AltF4, WindowClose, F4 };

// Makes the request, whose report fails unless told otherwise.
void Ask(ShownWindow& shown, Request request, bool reportFails = true)
{
    const char* report = request == Request::WindowClose ? "BeforeClose" : "Key 115";
    shown.events.failPrefix = reportFails ? report : "";
    switch (request) {
    case Request::AltF4:
        QTest::keyClick(&shown.window, Qt::Key_F4, Qt::AltModifier);
        break;
    case Request::F4:
        QTest::keyClick(&shown.window, Qt::Key_F4);
        break;
    case Request::WindowClose:
        shown.window.close();
        break;
    }
}

TEST(SecondCloseTest, ASecondCloseRequestWithinAMinuteOfAFailedClosingReportEndsTheProgram)
{
    using enum Request;
    const struct {
        const char* name;
        Request first;
        Request second;
        int secondsBetween;  // from the OK of the first box
        bool secondFails;
        bool ends;
        std::size_t boxes;
        std::string unsaved;
    } cases[] = {
        {"Alt+F4 twice", AltF4, AltF4, 59, true, true, 1, AccessDenied},
        {"the window manager's close after Alt+F4", AltF4, WindowClose, 30, true, true, 1, AccessDenied},
        {"Alt+F4 after the window manager's close", WindowClose, AltF4, 0, true, true, 1, AccessDenied},
        {"a second try that writes ends normally", AltF4, AltF4, 10, false, true, 1, ""},
        {"after the minute it is a first request again", AltF4, AltF4, 61, true, false, 2, ""},
        {"F4 alone is no close request", F4, AltF4, 10, true, false, 2, ""},
    };
    ScopedWorkingDirectory directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPresenter presenter;
        ShownWindow shown(presenter);
        auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
        shown.window.SetClock([&] { return now; });
        shown.events.failFile = "data.txt";

        Ask(shown, c.first);
        EXPECT_TRUE(shown.window.isVisible());
        now += std::chrono::seconds(c.secondsBetween);
        Ask(shown, c.second, c.secondFails);
        EXPECT_EQ(!shown.window.isVisible(), c.ends);
        EXPECT_EQ(presenter.shown.size(), c.boxes);
        EXPECT_EQ(shown.window.UnsavedReport(), c.unsaved);
    }
}

TEST(SecondCloseTest, TheErrorBoxNamesTheReportFileAndWhatASecondCloseDoes)
{
    const std::string notWritten = "The report file \"data.txt\" could not be written.";
    const std::string staysOpen =
        "\n\nThe program stays open. Closing it again within a minute ends it without "
        "\"data.txt\"";
    const struct {
        const char* name;
        Request request;
        std::string journal;
        std::string failFile;
        std::string detail;
    } cases[] = {
        {"the report key", Request::F4, "", "data.txt", notWritten},
        {"a close without a journal", Request::AltF4, "", "data.txt",
            notWritten + staysOpen + "; the samples that no report holds are then lost."},
        {"a close with a journal", Request::WindowClose, "/home/lab/journal/run.csv", "data.txt",
            notWritten + staysOpen + "; every sample is kept in the journal /home/lab/journal/run.csv."},
        {"an error that is not a report's", Request::F4, "", "", ""},
    };
    ScopedWorkingDirectory directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPresenter presenter;
        ShownWindow shown(presenter);
        shown.window.SetJournalPath(c.journal);
        shown.events.failFile = c.failFile;
        Ask(shown, c.request);
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(presenter.shown[0], "File access denied.");
        EXPECT_EQ(presenter.details[0], c.detail);
    }
}

}  // namespace

}  // namespace chromamatch
