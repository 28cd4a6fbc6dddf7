#include "ConsoleFixture.h"
#include "fakes/StderrCapture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace chromamatch {

namespace {

using Log = std::vector<std::string>;

TEST(ErrorBoxTextTest, AFullStopFollowsTheMessageUnlessItEndsInOneOrInACharacterSortingBefore)
{
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"File access denied", "File access denied."}, {"I/O error 1784", "I/O error 1784."},
        {"Already stopped.", "Already stopped."}, {"", ""}, {"Ends in a blank ", "Ends in a blank "},
        {"Ends in a comma,", "Ends in a comma,"}, {"Ends in a hyphen-", "Ends in a hyphen-"},
        {"Ends in a slash/", "Ends in a slash/."},  // '/' sorts after '.'
        {"Nincs több hely: ű", "Nincs több hely: ű."},  // UTF-8 bytes sort after ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.text);
    }
}

TEST(ProgramTitleTest, TheExecutablesNameWithoutDirectoryAndExtensionLowerCasedAfterItsFirstLetter)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/chromamatch", "chromamatch"},
        {"/opt/lab/ChromaMatch.x86_64", "Chromamatch"},
        {"CHROMAMATCH.EXE", "Chromamatch"},
        {"/home/lab/build/chromamatch.v2.old", "chromamatch"},
        {"./chromamatch", "chromamatch"},
        {"/tmp/.chromamatch", "chromamatch"},
        {"/srv/SZÍNMÉRŐ.bin", "Színmérő"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ProgramTitle(QString::fromUtf8(c.path)).toStdString(), c.title);
    }
}

using ErrorEdgeTest = ConsoleFixture;

// Each event's failure is shown once, and the window goes on taking events.
TEST_F(ErrorEdgeTest, AnErrorEscapingAnyEventIsShownAndTheProgramGoesOn)
{
    const struct {
        const char* name;
        const char* failPrefix;
        std::function<void(ConsoleWindow&)> act;
    } cases[] = {
        {"move", "Move", [](ConsoleWindow& w) { QTest::mouseMove(w.windowHandle(), QPoint(700, 600)); }},
        {"click", "Click",
            [](ConsoleWindow& w) { QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(700, 600)); }},
        {"key", "Key", [](ConsoleWindow& w) { QTest::keyClick(&w, Qt::Key_F4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.failPrefix.clear();
        Move(QPoint(650, 550));
        presenter.shown.clear();
        events.failPrefix = c.failPrefix;
        c.act(window);
        EXPECT_EQ(presenter.shown, Log{"File access denied."});
        EXPECT_TRUE(window.isVisible());

        events.failPrefix.clear();
        events.log.clear();
        QTest::keyClick(&window, Qt::Key_Down);
        EXPECT_EQ(events.log, Log{"Key 40"});
    }
}

// The box itself, over a window whose F4 fails: read while it is up, with
// input sent to the window through the window system meanwhile, then OK.
// A programming error is no outcome for the operator: it is logged with the
// event it interrupted, the closing report is tried, and the event loop ends
// with the defect status.
TEST_F(ErrorEdgeTest, ADefectIsLoggedNotShownAndEndsTheProgramAfterTheClosingReport)
{
    const struct {
        const char* name;
        const char* failPrefix;
        std::function<void(ConsoleWindow&)> act;
        const char* logged;
        Log tail;
    } cases[] = {
        {"move", "Move 700,600", [](ConsoleWindow& w) { QTest::mouseMove(w.windowHandle(), QPoint(700, 600)); },
            "defect while handling the mouse move to (700, 600): No label 135", Log{"Move 700,600", "BeforeClose"}},
        {"key", "Key", [](ConsoleWindow& w) { QTest::keyClick(&w, Qt::Key_F4); },
            "defect while handling the key-down of key code 115: No label 135", Log{"Key 115", "BeforeClose"}},
        {"close", "BeforeClose", [](ConsoleWindow& w) { w.close(); }, "defect while handling the close: No label 135",
            Log{"BeforeClose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.AttachEvents(&events);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        PointAt(QPoint(650, 550));
        DeliverPendingEvents();
        presenter.shown.clear();
        events.failPrefix = c.failPrefix;
        events.failAsDefect = true;
        events.failMessage = "No label 135";

        StderrCapture capture;
        QTimer::singleShot(0, &window, [&] { c.act(window); });
        QTimer::singleShot(5000, &window, [] { QCoreApplication::exit(0); });  // a defect that did not end the loop
        const int status = QCoreApplication::exec();
        const std::string logged = capture.Text();

        EXPECT_EQ(status, DefectExitStatus);
        EXPECT_TRUE(presenter.shown.empty());
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        ASSERT_GE(events.log.size(), c.tail.size());
        EXPECT_EQ(Log(events.log.end() - static_cast<long>(c.tail.size()), events.log.end()), c.tail);
        EXPECT_FALSE(window.isVisible());
        // The window passes nothing on after a defect.
        events.log.clear();
        QTest::keyClick(&window, Qt::Key_Down);
        EXPECT_TRUE(events.log.empty());
    }
    events.failPrefix.clear();
    events.failAsDefect = false;
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

TEST(MessageBoxTest, AFailedEventShowsAModalStopBoxWithOneOkAndTheProgramsCaptionAndThenGoesOn)
{
    ScopedWorkingDirectory directory;
    RecordingEvents events;
    MessageBoxPresenter boxes;
    ConsoleWindow window(boxes);
    window.setGeometry(0, 0, 1024, 768);
    window.AttachEvents(&events);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(700, 600));
    events.log.clear();

    struct {
        bool seen = false;
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QAbstractButton*> buttons;
        bool okIsAButton = false;
        Qt::WindowModality modality = Qt::NonModal;
        Log reachedWhileUp;
    } box;
    int polls = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* shown = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QMessageBox*>(top); candidate != nullptr && candidate->isVisible())
                shown = candidate;
        if (shown == nullptr) {
            // Never wait for ever on a dialog that is not the box.
            if (++polls > 500)
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (qobject_cast<QDialog*>(top) != nullptr && top->isVisible())
                        top->close();
            return;
        }
        poll.stop();
        box.seen = true;
        box.caption = shown->windowTitle();
        box.text = shown->text();
        box.icon = shown->icon();
        box.buttons = shown->buttons();
        box.okIsAButton = shown->button(QMessageBox::Ok) != nullptr;
        box.modality = shown->windowModality();
        QTest::keyClick(window.windowHandle(), Qt::Key_Down);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(700, 600));
        box.reachedWhileUp = events.log;
        if (QAbstractButton* ok = shown->button(QMessageBox::Ok))
            ok->click();
        else
            shown->close();
    });
    poll.start();
    events.failPrefix = "Key 115";
    QTest::keyClick(&window, Qt::Key_F4);
    poll.stop();

    ASSERT_TRUE(box.seen);
    // The running executable is this test program.
    EXPECT_EQ(box.caption.toStdString(), "console_tests");
    EXPECT_EQ(box.text.toStdString(), "File access denied.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons.size(), 1);
    EXPECT_TRUE(box.okIsAButton);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.reachedWhileUp, Log{"Key 115"});

    events.failPrefix.clear();
    events.log.clear();
    DeliverPendingEvents();
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(events.log, Log{"Key 40"});
    window.AttachEvents(nullptr);
}

}  // namespace

}  // namespace chromamatch
