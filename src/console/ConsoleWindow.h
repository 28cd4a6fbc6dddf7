#pragma once

#include <QWidget>

#include <array>
#include <string>

class ConsoleEvents;
class ErrorPresenter;
class OperatorLabel;

// Exit status after a defect (EX_SOFTWARE of sysexits.h).
inline constexpr int DefectExitStatus = 70;

// The one window of the program: borderless, covering the control screen,
// crosshair pointer, the 134 labels of the operator screen. It decides which
// mouse and key events reach the experiment and is the one place where an
// exception escaping an event is caught: an OperatorError goes to the error
// box; anything else is a defect, which ends the program.
class ConsoleWindow : public QWidget {
public:
    explicit ConsoleWindow(ErrorPresenter& errors, QWidget* parent = nullptr);

    // Until events are attached, input reaches nothing.
    void AttachEvents(ConsoleEvents* events) { events_ = events; }

    // Label n, 1 to 134.
    OperatorLabel& Label(int number);

    // Places the window over the whole of the primary screen.
    void CoverPrimaryScreen();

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
    // Runs one event's action. An escaping OperatorError goes to the error
    // box; handling() names the event in the log of a defect. False when the
    // action failed.
    template <typename Describe, typename Action>
    bool Dispatch(Describe&& handling, Action&& action);
    // Logs the defect to standard error with the event it interrupted, tries
    // the closing report, closes the window and ends the event loop with
    // DefectExitStatus.
    void EndAfterDefect(const std::string& handling, const char* what);

    ErrorPresenter& errors_;
    ConsoleEvents* events_ = nullptr;
    std::array<OperatorLabel*, 134> labels_{};

    bool clickArmed_ = false;       // a left press on the surface awaits its release
    bool closingByCommand_ = false; // Alt+F4 after its report was written
    bool inAction_ = false;         // an action or its error box is running
    bool closePending_ = false;     // a close request came in meanwhile
};
