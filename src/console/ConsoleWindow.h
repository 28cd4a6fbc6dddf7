#pragma once

#include "console/EndingProtocol.h"
#include "console/KeyTranslation.h"
#include "console/LabelLayout.h"

#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace chromamatch {

class ConsoleEvents;
class ErrorPresenter;
class OperatorLabel;

// The one window of the program: borderless, covering the control screen,
// crosshair pointer, the labels of the operator screen. It decides which
// mouse and key events reach the experiment and is the one place where an
// exception escaping an event is caught: an OperatorError goes to the error
// box; anything else is a defect, which ends the program. How it ends is
// EndingProtocol's to say; the window carries it out.
//
// Mouse: each label's box swallows the moves over it. A left press on the
// surface holds the mouse until the left release, so moves over labels and
// outside the window are tracked meanwhile and the release inside the window
// is a click; a left press on a label holds it the other way, so nothing is
// tracked until the release and there is no click. The right and middle
// buttons hold nothing and do nothing, whatever is pressed with them.
class ConsoleWindow : public QWidget {
public:
    using SteadyNow = EndingProtocol::SteadyNow;

    explicit ConsoleWindow(ErrorPresenter& errors, QWidget* parent = nullptr);

    // Until events are attached, input reaches nothing.
    void AttachEvents(ConsoleEvents* events) { events_ = events; }

    // Label n, 1 to LabelCount.
    OperatorLabel& Label(int number);

    // Places the window over the whole of the primary screen.
    void CoverPrimaryScreen();

    // The file that keeps every sample of the run apart from the reports,
    // named to the operator when a closing report fails; empty for none.
    void SetJournalPath(std::string path) { ending_.SetJournalPath(std::move(path)); }

    // The clock of the second-close rule (the system's steady clock unless set).
    void SetClock(SteadyNow now) { ending_.SetClock(std::move(now)); }

    // Asked before a held-back key repeat is handled: true once an end has
    // been asked for that has not reached the window yet (a signal noted by
    // its handler), so that the repeat is dropped as queued input is.
    void SetEndAsked(std::function<bool()> asked) { endAsked_ = std::move(asked); }

    // Ends the program without waiting for the operator, as a termination
    // signal asks: the action in progress ends first, an error box that is up
    // is closed, held-back and further input is dropped, the closing report
    // is tried once, and the window closes whether it was written or not.
    void EndPromptly();

    // Set when the window closed without its closing report: what was not
    // written and why, such as `ended without writing "data.txt": Disk full.`
    const std::string& UnsavedReport() const { return ending_.UnsavedReport(); }

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // How an OperatorError reaches the operator: the error box, the box
    // with what a second close request does, or (when no operator is waited
    // for) UnsavedReport.
    enum class Failure { Shown, ShownForClose, Recorded };

    struct KeyDownInput {
        VirtualKeyDown key;
        bool closeCommand;  // Alt+F4
    };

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
    // the closing report, closes the window and ends the event loop with
    // DefectExitStatus.
    void EndAfterDefect(const std::string& handling, const char* what);

    ErrorPresenter& errors_;
    ConsoleEvents* events_ = nullptr;
    std::array<OperatorLabel*, LabelCount> labels_{};
    std::function<bool()> endAsked_;
    EndingProtocol ending_;

    bool OverLabel(QPoint at) const;
    // Where the left button went down; None while it is up. A press on the
    // surface awaits its release as a click, except a double click's second.
    enum class LeftPress { None, OnSurfaceForClick, OnSurface, OnLabel };
    void PressLeft(QPoint at, bool armsClick);

    LeftPress leftPress_ = LeftPress::None;
    // The last auto-repeat of a held key, waiting until the input queued
    // behind the busy handler has been delivered.
    std::optional<KeyDownInput> heldRepeat_;
};

}  // namespace chromamatch
