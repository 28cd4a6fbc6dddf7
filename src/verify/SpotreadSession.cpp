#include "verify/SpotreadSession.h"

#include "verify/InstrumentError.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace chromamatch {

namespace {

// spotread takes a reading on any key but Esc, Q and the mode letters.
constexpr char ReadingKey = ' ';
constexpr char QuitKey = 'q';
// The lines of spotread's output an error message quotes.
constexpr std::size_t QuotedTail = 400;

std::string Tail(const std::string& text)
{
    std::string tail = text.size() > QuotedTail ? text.substr(text.size() - QuotedTail) : text;
    std::replace(tail.begin(), tail.end(), '\r', '\n');
    const auto first = tail.find_first_not_of("\n ");
    if (first == std::string::npos)
        return "(nothing)";
    tail.erase(0, first);
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' '))
        tail.pop_back();
    return tail;
}

std::string Seconds(std::chrono::milliseconds duration)
{
    const long long tenths = (duration.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

SpotreadSession::SpotreadSession(
    SpotreadCommand command, SpotreadTimeouts timeouts, CalibrationHandler calibration, int misreadRetries)
    : command_(std::move(command)), timeouts_(timeouts), calibration_(std::move(calibration)),
      misreadRetries_(misreadRetries)
{}

SpotreadSession::~SpotreadSession() { End(); }

void SpotreadSession::Spawn()
{
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a copy of a threaded process.
    std::vector<std::string> words{command_.program};
    words.insert(words.end(), command_.arguments.begin(), command_.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;

    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        throw InstrumentError(std::string("cannot start spotread on a pseudo-terminal: ") + std::strerror(errno));
    if (pid == 0) {
        // The program's own descriptors (the display's connection, files
        // being written) are not spotread's to hold.
        ::close_range(3, ~0U, 0);
        ::execvp(argv[0], argv.data());
        const char message[] = "chromamatch-verify: cannot run spotread\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(127);
    }
    pid_ = pid;
    master_ = master;
    exitStatus_ = -1;
    atPrompt_ = false;
}

void SpotreadSession::Start()
{
    Spawn();
    const auto deadline = Clock::now() + timeouts_.start;
    for (;;) {
        const SpotreadEvent event = Next(deadline, Waiting::Start);
        switch (event.kind) {
        case SpotreadEventKind::ReadingPrompt:
            atPrompt_ = true;
            return;
        case SpotreadEventKind::CalibrationPrompt:
            Calibrate(event);
            break;
        case SpotreadEventKind::RetryPrompt:
            Send(ReadingKey);
            break;
        default:
            break;
        }
    }
}

std::string SpotreadSession::Version()
{
    Spawn();
    std::string version;
    try {
        const auto deadline = Clock::now() + timeouts_.start;
        for (;;) {
            const SpotreadEvent event = Next(deadline, Waiting::Version);
            if (event.kind == SpotreadEventKind::VersionLine) {
                version = event.value;
                break;
            }
        }
    } catch (const InstrumentError&) {
        // Usage text without a version line, or none: the record says unknown.
    }
    End();
    return version;
}

Xyz SpotreadSession::Read()
{
    if (pid_ <= 0)
        throw InstrumentError("spotread is not running");
    int retries = 0;
    auto deadline = Clock::now() + timeouts_.reading;
    if (atPrompt_) {
        Send(ReadingKey);
        atPrompt_ = false;
    }
    for (;;) {
        const SpotreadEvent event = Next(deadline, Waiting::Reading);
        switch (event.kind) {
        case SpotreadEventKind::Result:
            return event.xyz;
        case SpotreadEventKind::Misread:
        case SpotreadEventKind::CommunicationProblem:
            if (++retries > misreadRetries_)
                throw InstrumentError("spotread could not take a reading after " + std::to_string(misreadRetries_) +
                    " retries: " + event.text);
            ++retries_;
            break;
        case SpotreadEventKind::ReadingPrompt:
        case SpotreadEventKind::RetryPrompt:
            // Back at a prompt without a result: after a misread, or after
            // a calibration in the middle of the session.
            Send(ReadingKey);
            deadline = Clock::now() + timeouts_.reading;
            break;
        case SpotreadEventKind::CalibrationPrompt:
            Calibrate(event);
            deadline = Clock::now() + timeouts_.reading;
            break;
        default:
            break;
        }
    }
}

void SpotreadSession::Calibrate(const SpotreadEvent& prompt)
{
    const bool goOn = calibration_ && calibration_(prompt.text);
    Send(goOn ? ReadingKey : QuitKey);
    if (!goOn)
        throw InstrumentError("the instrument needs a calibration, and it was not done:\n" + prompt.text);
}

void SpotreadSession::Send(char key)
{
    if (master_ < 0)
        return;
    keysSent_.push_back(key);
    for (;;) {
        const ssize_t written = ::write(master_, &key, 1);
        if (written == 1 || (written < 0 && errno != EINTR))
            return;
    }
}

SpotreadEvent SpotreadSession::Next(Clock::time_point deadline, Waiting waiting)
{
    for (;;) {
        if (!pending_.empty()) {
            SpotreadEvent event = std::move(pending_.front());
            pending_.erase(pending_.begin());
            if (event.kind == SpotreadEventKind::InstrumentFact)
                facts_.emplace_back(event.name, event.value);
            if (waiting != Waiting::Version &&
                (event.kind == SpotreadEventKind::NoInstrument || event.kind == SpotreadEventKind::FatalError))
                throw InstrumentError("spotread: " + event.text);
            return event;
        }
        if (master_ < 0)
            throw InstrumentError(EndedMessage());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            throw InstrumentError(TimeoutMessage(waiting));
        pollfd watched{master_, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            throw InstrumentError(std::string("cannot read spotread's output: ") + std::strerror(errno));
        if (ready <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got > 0) {
            auto events = transcript_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            pending_.insert(pending_.end(), events.begin(), events.end());
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // EIO: every descriptor of the terminal's other side is closed,
        // spotread has ended (or handed its terminal away).
        ::close(master_);
        master_ = -1;
    }
}

std::string SpotreadSession::TimeoutMessage(Waiting waiting) const
{
    switch (waiting) {
    case Waiting::Start:
        return "spotread did not offer a reading within " + Seconds(timeouts_.start) +
            " of its start. With no instrument on USB, spotread looks for one on every serial port, which can "
            "block for minutes: plug the instrument in, or give its port (-c); spotread's last output: " +
            Tail(transcript_.Text());
    case Waiting::Reading:
        return "spotread gave no reading within " + Seconds(timeouts_.reading) +
            " of the request; spotread's last output: " + Tail(transcript_.Text());
    case Waiting::Version:
        break;
    }
    return "spotread printed no version line within " + Seconds(timeouts_.start);
}

std::string SpotreadSession::EndedMessage()
{
    Reap(true);
    std::string how = "spotread ended";
    if (exitStatus_ >= 0) {
        if (WIFEXITED(exitStatus_))
            how += " with exit status " + std::to_string(WEXITSTATUS(exitStatus_));
        else if (WIFSIGNALED(exitStatus_))
            how +=
                " on signal " + std::to_string(WTERMSIG(exitStatus_)) + " (" + strsignal(WTERMSIG(exitStatus_)) + ")";
    }
    return how + "; its last output: " + Tail(transcript_.Text());
}

bool SpotreadSession::Reap(bool block)
{
    if (pid_ <= 0)
        return true;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        if (done == pid_) {
            exitStatus_ = status;
            pid_ = -1;
            return true;
        }
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0) {
            pid_ = -1;  // not our child any more (reaped elsewhere)
            return true;
        }
        return false;
    }
}

void SpotreadSession::End()
{
    if (pid_ > 0) {
        // Q at a prompt ends spotread and closes the instrument cleanly.
        Send(QuitKey);
        const auto politeEnd = Clock::now() + timeouts_.end;
        // The terminal is read meanwhile: a spotread blocked on a full
        // terminal would never end.
        while (!Reap(false) && Clock::now() < politeEnd) {
            if (master_ >= 0) {
                pollfd watched{master_, POLLIN, 0};
                if (::poll(&watched, 1, 20) > 0) {
                    char buffer[4096];
                    const ssize_t got = ::read(master_, buffer, sizeof buffer);
                    if (got > 0)
                        transcript_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
                    else if (got < 0 && errno != EINTR && errno != EAGAIN) {
                        ::close(master_);
                        master_ = -1;
                    }
                }
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            const auto termEnd = Clock::now() + std::chrono::seconds(1);
            while (!Reap(false) && Clock::now() < termEnd)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap(true);
        }
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    pending_.clear();
    atPrompt_ = false;
}

}  // namespace chromamatch
