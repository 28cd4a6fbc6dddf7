#pragma once

#include <functional>

namespace chromamatch {

// Writes the closing report when the connection to the display is lost.
//
// Qt's X11 platform plugin does not report a broken connection (the server
// died, or killed this client) to the program: it prints "The X11 connection
// broke" and calls exit(1), from the user-interface thread, inside the event
// dispatcher (its Xlib I/O error handler does the same through Xlib's default
// handler). No window or event can be used from there. But exit() first runs
// the functions registered with atexit, on that same thread, with the stack
// below the event loop untouched: the experiment record is alive and whole,
// because every operation runs to its end on this thread before the
// dispatcher reads the connection again, and an error box's loop runs only
// after its operation has returned or thrown. So the one thing done there is
// what needs neither Qt nor the display: the report is written from the
// record through the core (plain files), once, and the outcome is said on
// standard error; the process then ends with exit's status.
//
// Armed for the lifetime of one instance, the time the event loop runs. One
// instance per process.
class DisplayLossReport {
public:
    // writeReport writes "data.txt" from the record and throws when it cannot;
    // afterFailure says on standard error what is kept elsewhere instead.
    DisplayLossReport(std::function<void()> writeReport, std::function<void()> afterFailure);
    ~DisplayLossReport();
    DisplayLossReport(const DisplayLossReport&) = delete;
    DisplayLossReport& operator=(const DisplayLossReport&) = delete;

    // What the exit handler runs: the report, and the outcome on standard error.
    void WriteAtExit();

private:
    std::function<void()> writeReport_;
    std::function<void()> afterFailure_;
};

}  // namespace chromamatch
