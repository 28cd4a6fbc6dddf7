// Auto-repeats of a held key that pile up behind a busy handler (a tone
// holds it) are merged into one key-down, so that the key stops acting when
// it is released; presses that are not repeats are all handled, in order.
#include "experiment/KeyDown.h"

#include "ConsoleFixture.h"

#include <QCoreApplication>

namespace chromamatch {

namespace {

using Log = std::vector<std::string>;

const std::string Add = "Key 107";
const std::string Subtract = "Key 109";
const std::string Right = "Key 39";

enum class Input { Press, Repeat, Release, MinusRepeat, RightPress, PointerMove, Idle };

QKeyEvent* KeyEvent(Input input)
{
    switch (input) {
    case Input::Press:
    case Input::Repeat:
        return new QKeyEvent(
            QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"), input == Input::Repeat);
    case Input::Release:
        return new QKeyEvent(QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    case Input::MinusRepeat:
        return new QKeyEvent(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"), true);
    case Input::RightPress:
        return new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    default:
        return nullptr;
    }
}

using HeldKeyTest = ConsoleFixture;

// Each row's input arrives in one run, as when it queued up behind a
// handler; Idle is the event loop finding nothing more to deliver.
TEST_F(HeldKeyTest, RepeatsThatArriveTogetherAreHandledAsOneKeyDownAfterEverythingElseInOrder)
{
    using enum Input;
    const struct {
        const char* name;
        std::vector<Input> inputs;
        Log expected;
    } cases[] = {
        {"a run of repeats gives one key-down", {Press, Repeat, Repeat, Repeat, Repeat, Idle}, {Add, Add}},
        {"the release does not add one", {Press, Repeat, Repeat, Release, Idle}, {Add, Add}},
        {"runs apart are one key-down each", {Press, Repeat, Repeat, Idle, Repeat, Repeat, Idle}, {Add, Add, Add}},
        {"presses that are not repeats all count", {Press, Press, Press, Idle}, {Add, Add, Add}},
        {"a press after repeats comes after their key-down", {Press, Repeat, Repeat, RightPress}, {Add, Add, Right}},
        {"another key's repeat ends the run", {Repeat, Repeat, MinusRepeat, MinusRepeat, Idle}, {Add, Subtract}},
        {"a pointer move after repeats comes after their key-down", {Press, Repeat, PointerMove},
            {Add, Add, "Move 700,600"}},
        {"nothing is handled before the run is over", {Press, Repeat, Repeat}, {Add}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeliverUntilIdle();
        events.log.clear();
        for (const Input input : c.inputs) {
            if (input == Idle) {
                DeliverUntilIdle();
            } else if (input == PointerMove) {
                QTest::mouseMove(Screen(), QPoint(700, 600));
            } else {
                std::unique_ptr<QKeyEvent> event(KeyEvent(input));
                QApplication::sendEvent(&window, event.get());
            }
        }
        EXPECT_EQ(events.log, c.expected);
        Move(QPoint(650, 550));
    }
}

// The real sequence: the repeats come in while the first key-down is still
// being handled, and are delivered by the event loop once it has returned.
TEST_F(HeldKeyTest, RepeatsQueuedWhileTheHandlerIsBusyGiveOneMoreKeyDown)
{
    int handled = 0;
    events.inside = [&](const std::string& entry) {
        if (entry != Add || ++handled > 1)
            return;
        for (int i = 0; i < 6; ++i)
            QCoreApplication::postEvent(&window, KeyEvent(Input::Repeat));
        QCoreApplication::postEvent(&window, KeyEvent(Input::Release));
    };
    std::unique_ptr<QKeyEvent> press(KeyEvent(Input::Press));
    QApplication::sendEvent(&window, press.get());
    DeliverUntilIdle();
    EXPECT_EQ(events.log, (Log{Add, Add}));
}

}  // namespace

}  // namespace chromamatch
