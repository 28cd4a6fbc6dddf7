#pragma once

#include "console/EndingProtocol.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace chromamatch {

class ConsoleEvents;
class ErrorPresenter;

// What the dispatch asks of the window it serves. Both close it as its own
// close command does, through its close event.
class ClosableWindow {
public:
    virtual ~ClosableWindow() = default;
    virtual void Close() = 0;
    // After a defect: the event loop then ends with DefectExitStatus.
    virtual void CloseForDefect() = 0;
};

// A key-down that the window's routing let through.
struct KeyDownInput {
    int keyCode;  // Windows virtual-key code
    bool closeCommand;  // Alt+F4
};

// The input that the window's routing lets through, as the experiment's
// operations, one at a time. It is the one place where an exception escaping
// an event is caught: an OperatorError goes to the error box; anything else
// is a defect, which ends the program. How the program ends is
// EndingProtocol's to say; this carries it out on the window.
//
// A held key's auto-repeats arrive faster than their tones let them be
// handled. Of those that piled up behind a busy handler only the last is
// handled, as one key-down, once the input queued with them has been
// delivered, so that the key stops acting when it is released. Any other
// input handles a held-back repeat first, so the order stays as typed.
class EventDispatch {
public:
    EventDispatch(ErrorPresenter& errors, ClosableWindow& window) : errors_(errors), window_(window) {}

    // Until events are attached, input reaches nothing.
    void AttachEvents(ConsoleEvents* events) { events_ = events; }

    EndingProtocol& Ending() { return ending_; }
    const EndingProtocol& Ending() const { return ending_; }

    // Asked before a held-back key repeat is handled: true once an end has
    // been asked for that has not reached the window yet (a signal noted by
    // its handler), so that the repeat is dropped as queued input is.
    void SetEndAsked(std::function<bool()> asked) { endAsked_ = std::move(asked); }

    // A pointer move at (x, y), window pixels from the top-left corner.
    void MouseMove(int x, int y);
    void Click();
    void KeyPress(const KeyDownInput& input, bool autoRepeat);
    // The event loop has delivered all input that was waiting: the repeats
    // that piled up behind a busy handler have all arrived.
    void InputDelivered() { HandleHeldRepeat(); }
    // A close event; true when the window may close.
    bool CloseRequested();

    // Ends the program without waiting for the operator, as a termination
    // signal asks: the action in progress ends first, an error box that is up
    // is closed, held-back and further input is dropped, the closing report
    // is tried once, and the window closes whether it was written or not.
    void EndPromptly();

private:
    // How an OperatorError reaches the operator: the error box, the box
    // with what a second close request does, or (when no operator is waited
    // for) the ending's unsaved report.
    enum class Failure { Shown, ShownForClose, Recorded };

    // Runs one event's action. An escaping OperatorError goes where
    // `failure` says; handling() names the event in the log of a defect.
    // False when the action failed or the input was dropped.
    template <typename Describe, typename Action>
    bool Dispatch(Describe&& handling, Action&& action, Failure failure = Failure::Shown);
    // A close request's report; true when the window may close.
    template <typename Describe, typename Action> bool CloseRequest(Describe&& handling, Action&& report);
    void HandleKeyDown(const KeyDownInput& input);
    void HandleHeldRepeat();
    void FinishEnding();
    void CloseByCommand();
    // Logs the defect to standard error with the event it interrupted, tries
    // the closing report, and closes the window for the defect.
    void EndAfterDefect(const std::string& handling, const char* what);

    ErrorPresenter& errors_;
    ClosableWindow& window_;
    ConsoleEvents* events_ = nullptr;
    std::function<bool()> endAsked_;
    EndingProtocol ending_;
    // The last auto-repeat of a held key, waiting until the input queued
    // behind the busy handler has been delivered.
    std::optional<KeyDownInput> heldRepeat_;
};

}  // namespace chromamatch
