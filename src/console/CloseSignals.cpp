#include "console/CloseSignals.h"

#include "console/ConsoleWindow.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>

namespace chromamatch {

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace

CloseSignals::CloseSignals(ConsoleWindow& window) : window_(window)
{
    notifier_ = new QSocketNotifier(signals_.ReadEnd(), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { End(); });
    QApplication::instance()->installEventFilter(this);
    window_.SetEndAsked([this] { return signals_.Requested(); });
}

CloseSignals::~CloseSignals()
{
    QApplication::instance()->removeEventFilter(this);
    window_.SetEndAsked({});
    // Before the pipe it watches is closed.
    delete notifier_;
}

bool CloseSignals::eventFilter(QObject* watched, QEvent* event)
{
    // The pipe's notifier may come after input that queued up behind a busy
    // handler; the request goes first, and that input is dropped.
    if (signals_.Requested() && IsInput(event->type())) {
        End();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CloseSignals::End()
{
    signals_.Drain();
    window_.EndPromptly();
}

}  // namespace chromamatch
