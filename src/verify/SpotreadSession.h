#pragma once

#include "verify/Colorimetry.h"
#include "verify/SpotreadTranscript.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chromamatch {

struct SpotreadCommand {
    std::string program = "spotread";  // a name looked up in PATH, or a path
    std::vector<std::string> arguments;  // after the program's name
};

// Bounds of every wait on spotread. The start is long: an instrument that
// needs warming or a slow USB enumeration takes seconds, and with no USB
// instrument spotread scans the serial ports, which can block for minutes.
struct SpotreadTimeouts {
    std::chrono::milliseconds start{std::chrono::seconds(60)};
    std::chrono::milliseconds reading{std::chrono::seconds(30)};
    std::chrono::milliseconds end{std::chrono::seconds(5)};
};

// Shows spotread's calibration instructions to the operator and waits until
// they have done it: true to go on, false to give up.
using CalibrationHandler = std::function<bool(const std::string& instructions)>;

// One spotread process on a pseudo-terminal for a whole session: spotread
// puts its terminal in raw mode and takes a reading for each key other than
// Esc or Q, so the session sends one blank per reading and reads the result
// line. A misread or a communication problem is retried at most
// `misreadRetries` times for one reading. Every wait is bounded; the process
// is ended by its pid (a polite "q" first, then SIGTERM, then SIGKILL) when
// the session ends, whatever happened, and waited for, so none is left.
class SpotreadSession {
public:
    SpotreadSession(
        SpotreadCommand command, SpotreadTimeouts timeouts, CalibrationHandler calibration, int misreadRetries = 3);
    ~SpotreadSession();
    SpotreadSession(const SpotreadSession&) = delete;
    SpotreadSession& operator=(const SpotreadSession&) = delete;

    // Starts spotread and waits for its first reading prompt, carrying out
    // the calibrations it asks for on the way. Throws InstrumentError.
    void Start();
    // One reading, in cd/m2. Throws InstrumentError.
    Xyz Read();
    // Starts spotread (usually with "-?") and returns the version of its
    // "Measure spot values, Version ..." line, then ends it: spotread prints
    // the line before it lists the ports, which can block. Empty when no such
    // line came within the start timeout.
    std::string Version();
    // Ends spotread (see above). Throws nothing.
    void End();

    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0; }
    // Retries taken over the session.
    int Retries() const { return retries_; }
    // The instrument's "name: value" lines of -v, in order.
    const std::vector<std::pair<std::string, std::string>>& Facts() const { return facts_; }
    const std::string& Transcript() const { return transcript_.Text(); }
    // The keys sent, in order, for the record.
    const std::string& KeysSent() const { return keysSent_; }

private:
    using Clock = std::chrono::steady_clock;
    enum class Waiting { Start, Reading, Version };

    void Spawn();
    void Send(char key);
    // The next event before the deadline; throws InstrumentError on
    // timeout, on spotread's end, on "no instrument" and on a fatal error.
    SpotreadEvent Next(Clock::time_point deadline, Waiting waiting);
    std::string TimeoutMessage(Waiting waiting) const;
    std::string EndedMessage();
    void Calibrate(const SpotreadEvent& prompt);
    bool Reap(bool block);

    SpotreadCommand command_;
    SpotreadTimeouts timeouts_;
    CalibrationHandler calibration_;
    int misreadRetries_;
    pid_t pid_ = -1;
    int master_ = -1;
    int exitStatus_ = -1;  // waitpid's status once reaped
    bool atPrompt_ = false;  // the last event was a reading prompt not yet answered
    int retries_ = 0;
    SpotreadTranscript transcript_;
    std::vector<SpotreadEvent> pending_;
    std::vector<std::pair<std::string, std::string>> facts_;
    std::string keysSent_;
};

}  // namespace chromamatch
