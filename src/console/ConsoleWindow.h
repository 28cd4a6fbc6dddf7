#pragma once

#include "console/EndingProtocol.h"
#include "console/EventDispatch.h"
#include "console/LabelLayout.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace chromamatch {

class ConsoleEvents;
class ErrorPresenter;
class OperatorLabel;

// The one window of the program: borderless, covering the control screen,
// crosshair pointer, the labels of the operator screen. It decides which
// mouse and key events reach the experiment; EventDispatch runs them and
// carries out how the program ends.
//
// Mouse: each label's box swallows the moves over it (unless the labels are
// set to let the pointer through, SetLabelsTakePointer). A left press on the
// surface holds the mouse until the left release, so moves over labels and
// outside the window are tracked meanwhile and the release inside the window
// is a click; a left press on a label holds it the other way, so nothing is
// tracked until the release and there is no click. The right and middle
// buttons hold nothing and do nothing, whatever is pressed with them.
class ConsoleWindow : public QWidget, private ClosableWindow {
public:
    using SteadyNow = EndingProtocol::SteadyNow;

    explicit ConsoleWindow(ErrorPresenter& errors, QWidget* parent = nullptr);

    // Until events are attached, input reaches nothing.
    void AttachEvents(ConsoleEvents* events) { dispatch_.AttachEvents(events); }

    // Label n, 1 to LabelCount.
    OperatorLabel& Label(int number);

    // Whether a label's box takes the moves and presses over it, the designed
    // behaviour (true, the default): the dead zones of the preset table and
    // the values inside the plane. False gives them to the plane.
    void SetLabelsTakePointer(bool take) { labelsTakePointer_ = take; }

    // Places the window over the whole of the primary screen.
    void CoverPrimaryScreen();

    // The file that keeps every sample of the run apart from the reports,
    // named to the operator when a closing report fails; empty for none.
    void SetJournalPath(std::string path) { dispatch_.Ending().SetJournalPath(std::move(path)); }

    // The clock of the second-close rule (the system's steady clock unless set).
    void SetClock(SteadyNow now) { dispatch_.Ending().SetClock(std::move(now)); }

    // Whether an end was asked for that has not reached the window yet
    // (EventDispatch::SetEndAsked).
    void SetEndAsked(std::function<bool()> asked) { dispatch_.SetEndAsked(std::move(asked)); }

    // Ends the program without waiting for the operator, as a termination
    // signal asks (EventDispatch::EndPromptly).
    void EndPromptly() { dispatch_.EndPromptly(); }

    // Set when the window closed without its closing report: what was not
    // written and why, such as `ended without writing "data.txt": Disk full.`
    const std::string& UnsavedReport() const { return dispatch_.Ending().UnsavedReport(); }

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
    void Close() override { close(); }
    void CloseForDefect() override;

    EventDispatch dispatch_;
    std::array<OperatorLabel*, LabelCount> labels_{};

    bool OverLabel(QPoint at) const;
    // Where the left button went down; None while it is up. A press on the
    // surface awaits its release as a click, except a double click's second.
    enum class LeftPress { None, OnSurfaceForClick, OnSurface, OnLabel };
    void PressLeft(QPoint at, bool armsClick);

    LeftPress leftPress_ = LeftPress::None;
    bool labelsTakePointer_ = true;
};

}  // namespace chromamatch
