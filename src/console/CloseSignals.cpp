#include "console/CloseSignals.h"

#include "console/ConsoleWindow.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace chromamatch {

namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr int IgnoredSignals[] = {SIGPIPE, SIGUSR1, SIGUSR2, SIGXFSZ};
constexpr std::size_t SignalCount = std::size(EndingSignals) + std::size(IgnoredSignals);

int pipeEnds[2] = {-1, -1};
// The dispositions found at start-up, put back when the instance goes.
struct sigaction previous[SignalCount];
volatile std::sig_atomic_t endRequested = 0;

extern "C" void OnEndingSignal(int)
{
    const int savedErrno = errno;
    endRequested = 1;
    const char byte = 1;
    // Async-signal-safe; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t ignored = write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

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
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Cannot create the signal pipe");
    endRequested = 0;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { End(); });
    QApplication::instance()->installEventFilter(this);
    window_.SetEndAsked([] { return endRequested != 0; });

    struct sigaction ending {};
    ending.sa_handler = OnEndingSignal;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESTART;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    std::size_t slot = 0;
    for (const int number : EndingSignals) {
        sigaction(number, nullptr, &previous[slot]);
        // Started under nohup, the program is meant to outlive its terminal.
        const bool keptRunning = number == SIGHUP && previous[slot].sa_handler == SIG_IGN;
        sigaction(number, keptRunning ? &ignore : &ending, nullptr);
        ++slot;
    }
    for (const int number : IgnoredSignals)
        sigaction(number, &ignore, &previous[slot++]);
}

CloseSignals::~CloseSignals()
{
    std::size_t slot = 0;
    for (const int number : EndingSignals)
        sigaction(number, &previous[slot++], nullptr);
    for (const int number : IgnoredSignals)
        sigaction(number, &previous[slot++], nullptr);
    QApplication::instance()->removeEventFilter(this);
    window_.SetEndAsked({});
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

bool CloseSignals::eventFilter(QObject* watched, QEvent* event)
{
    // The pipe's notifier may come after input that queued up behind a busy
    // handler; the request goes first, and that input is dropped.
    if (endRequested != 0 && IsInput(event->type())) {
        End();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CloseSignals::End()
{
    char bytes[64];
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {}
    window_.EndPromptly();
}

}  // namespace chromamatch
