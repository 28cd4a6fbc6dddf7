#include "system/EndingSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace chromamatch {

namespace {

constexpr int EndingSignalNumbers[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr int IgnoredSignals[] = {SIGPIPE, SIGUSR1, SIGUSR2, SIGXFSZ};
constexpr std::size_t SignalCount = std::size(EndingSignalNumbers) + std::size(IgnoredSignals);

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

}  // namespace

EndingSignals::EndingSignals()
{
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Cannot create the signal pipe");
    endRequested = 0;

    struct sigaction ending {};
    ending.sa_handler = OnEndingSignal;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESTART;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    std::size_t slot = 0;
    for (const int number : EndingSignalNumbers) {
        sigaction(number, nullptr, &previous[slot]);
        // Started under nohup, the program is meant to outlive its terminal.
        const bool keptRunning = number == SIGHUP && previous[slot].sa_handler == SIG_IGN;
        sigaction(number, keptRunning ? &ignore : &ending, nullptr);
        ++slot;
    }
    for (const int number : IgnoredSignals)
        sigaction(number, &ignore, &previous[slot++]);
}

EndingSignals::~EndingSignals()
{
    std::size_t slot = 0;
    for (const int number : EndingSignalNumbers)
        sigaction(number, &previous[slot++], nullptr);
    for (const int number : IgnoredSignals)
        sigaction(number, &previous[slot++], nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

int EndingSignals::ReadEnd() const { return pipeEnds[0]; }

bool EndingSignals::Requested() const { return endRequested != 0; }

void EndingSignals::Drain()
{
    char bytes[64];
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {}
}

}  // namespace chromamatch
