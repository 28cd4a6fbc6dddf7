#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace chromamatch {

class OperatorError;

// Exit status after a defect (EX_SOFTWARE of sysexits.h).
inline constexpr int DefectExitStatus = 70;

// The event name of a close in the log of a defect.
inline constexpr const char* CloseEventName = "the close";

// How the program ends, apart from the window that carries it out: a close
// request writes the closing report first and stays open when it fails; a
// second request within SecondCloseWithin ends the program all the same; a
// termination signal ends it without waiting for the operator; a defect ends
// it with DefectExitStatus. The window asks this class at each step and does
// what it is told; messages name the report that failed and the journal.
class EndingProtocol {
public:
    using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

    // A second close request this soon after a closing report failed ends
    // the program whether or not its report can be written.
    static constexpr std::chrono::minutes SecondCloseWithin{1};

    enum class State {
        Idle,  // waiting for input
        Acting,  // an event's action or its error box is running
        ActingCloseWaits,  // ... and a close request waits for it to end
        ActingEndWaits,  // ... and an end was asked for: input is dropped
        Ended,  // the end's closing report is tried: input is dropped, a close goes through
        ClosingByCommand,  // the window closes itself: the close needs no report
    };

    // What the window does once an action has ended.
    enum class AfterAction { Nothing, FinishEnding, Close };
    // What the window does when an end is asked for.
    enum class EndStep { Nothing, DismissBox, FinishNow };
    // What the window does with a close event.
    enum class CloseStep { Accept, Wait, WriteReport };

    State Current() const { return state_; }
    bool InAction() const;
    // Input is dropped from now on.
    bool EndAsked() const { return state_ == State::ActingEndWaits || state_ == State::Ended; }
    bool Ended() const { return state_ == State::Ended; }

    // Around an event's action. The end's own closing report keeps Ended.
    void BeginAction();
    AfterAction EndAction();

    // A termination signal's end: finished now, or once the action in
    // progress (whose error box is then dismissed) has ended.
    EndStep AskEnd();
    // The end's closing report is about to be tried.
    void BeginEnding() { state_ = State::Ended; }

    // A close event; `detached` when no experiment is attached (none yet, or
    // after a defect).
    CloseStep OnClose(bool detached);
    // Around a close the window makes itself.
    void BeginCommandClose();
    void EndCommandClose();

    // The second-close rule, on this clock (the steady clock unless set).
    void SetClock(SteadyNow now) { now_ = std::move(now); }
    bool SecondCloseEnds() const;
    void NoteCloseFailed() { closeFailedAt_ = now_(); }

    // The journal that keeps every sample apart from the reports; empty for none.
    void SetJournalPath(std::string path) { journalPath_ = std::move(path); }
    // The error box's lines under the message: which report failed and, after
    // a close request, that a second one ends the program and what is kept.
    std::string ErrorDetail(const OperatorError& error, bool closeRequest) const;
    // A closing report that failed where no operator is waited for.
    void NoteUnsaved(const OperatorError& error);
    // Such as `ended without writing "data.txt": Disk full.`; empty when the
    // report was written.
    const std::string& UnsavedReport() const { return unsavedReport_; }

    // The defect's lines on `log`: the defect with the event it interrupted,
    // the closing report tried (unless that event was the close itself) and
    // the exit status.
    static void LogDefect(
        std::ostream& log, const std::string& handling, const char* what, const std::function<void()>& closingReport);

private:
    State state_ = State::Idle;
    State beforeCommandClose_ = State::Idle;
    SteadyNow now_ = [] { return std::chrono::steady_clock::now(); };
    // When the operator acknowledged a failed closing report.
    std::optional<std::chrono::steady_clock::time_point> closeFailedAt_;
    std::string journalPath_;
    std::string unsavedReport_;
};

}  // namespace chromamatch
