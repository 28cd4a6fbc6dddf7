#include "console/ConsoleWindow.h"

#include "console/ConsoleEvents.h"
#include "console/ErrorBox.h"
#include "console/KeyTranslation.h"
#include "console/LabelLayout.h"
#include "console/OperatorLabel.h"
#include "record/OperatorError.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace chromamatch {

namespace {

// The window's font: Liberation Sans, 10 pixels to the em, with the Central
// European letters ő and ű and a line of 11 pixels inside the 13-pixel
// labels. Of the sans-serif faces that Debian packages, at 9 to 13 pixels,
// its advances come closest to the designed widths of the 134 initial
// captions: 121 exact, none wider, the longest help texts up to 7 pixels
// narrower. Full hinting rounds every advance to whole pixels, so the widths
// are the same on every platform plugin and screen setting.
QFont OperatorFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QPoint WindowPixel(const QPointF& position)
{
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

}  // namespace

ConsoleWindow::ConsoleWindow(ErrorPresenter& errors, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), errors_(errors)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ProgramTitle());
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFont(OperatorFont());

    // Neither the window nor a label has a colour of its own: the background
    // is the toolkit's button face, the text its window text.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);

    for (const LabelDesign& design : OperatorScreenLayout()) {
        auto* label = new OperatorLabel(QString::fromUtf8(design.caption), this);
        label->setObjectName(QStringLiteral("Label%1").arg(design.number));
        label->move(design.left, design.top);
        labels_[design.number - 1] = label;
    }

    // Called when the event loop has delivered all input that is waiting:
    // the repeats that piled up behind a busy handler have all arrived.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        [this] { HandleHeldRepeat(); });
}

OperatorLabel& ConsoleWindow::Label(int number)
{
    if (number < 1 || number > LabelCount)
        throw std::out_of_range("No label " + std::to_string(number));
    return *labels_[number - 1];
}

void ConsoleWindow::CoverPrimaryScreen()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

template <typename Describe, typename Action>
bool ConsoleWindow::Dispatch(Describe&& handling, Action&& action, Failure failure)
{
    if (events_ == nullptr)
        return true;
    if (failure != Failure::Recorded) {
        // A held-back repeat came before this input.
        HandleHeldRepeat();
        if (ending_.EndAsked())
            return false;
    }
    bool succeeded = true;
    ending_.BeginAction();
    try {
        action();
    } catch (const OperatorError& error) {
        succeeded = false;
        if (failure == Failure::Recorded) {
            ending_.NoteUnsaved(error);
        } else {
            // Modal: the window takes no input until OK, and nothing of the
            // record is undone.
            errors_.ShowError(
                ErrorBoxText(error.what()), ending_.ErrorDetail(error, failure == Failure::ShownForClose));
        }
    } catch (const std::exception& error) {
        succeeded = false;
        EndAfterDefect(handling(), error.what());
    } catch (...) {
        succeeded = false;
        EndAfterDefect(handling(), "an exception of no standard type");
    }
    switch (ending_.EndAction()) {
    case EndingProtocol::AfterAction::FinishEnding:
        FinishEnding();
        break;
    case EndingProtocol::AfterAction::Close:
        close();
        break;
    case EndingProtocol::AfterAction::Nothing:
        break;
    }
    return succeeded;
}

template <typename Describe, typename Action> bool ConsoleWindow::CloseRequest(Describe&& handling, Action&& report)
{
    if (ending_.SecondCloseEnds()) {
        // The box of the first failure said that this one ends the program.
        Dispatch(handling, report, Failure::Recorded);
        return true;
    }
    if (Dispatch(handling, report, Failure::ShownForClose))
        return true;
    ending_.NoteCloseFailed();
    return false;
}

void ConsoleWindow::EndPromptly()
{
    const EndingProtocol::EndStep step = ending_.AskEnd();
    if (step == EndingProtocol::EndStep::Nothing)
        return;
    heldRepeat_.reset();
    // The action ends first (an error box of its own closes now), then
    // Dispatch finishes the end.
    if (step == EndingProtocol::EndStep::DismissBox) {
        errors_.Dismiss();
        return;
    }
    FinishEnding();
}

void ConsoleWindow::FinishEnding()
{
    ending_.BeginEnding();
    Dispatch([] { return std::string(CloseEventName); }, [&] { events_->BeforeClose(); }, Failure::Recorded);
    CloseByCommand();
}

void ConsoleWindow::CloseByCommand()
{
    ending_.BeginCommandClose();
    close();
    ending_.EndCommandClose();
}

void ConsoleWindow::EndAfterDefect(const std::string& handling, const char* what)
{
    ConsoleEvents* const events = events_;
    // Nothing more reaches the experiment, whose record may be half changed.
    events_ = nullptr;
    heldRepeat_.reset();
    EndingProtocol::LogDefect(std::cerr, handling, what, [events] { events->BeforeClose(); });
    // Closing the last window would post a quit with status 0 that could
    // overtake the defect's status.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    CloseByCommand();
    QCoreApplication::exit(DefectExitStatus);
}

bool ConsoleWindow::event(QEvent* event)
{
    // Tab and Shift+Tab have no effect at all: neither a key-down nor a move
    // of the focus.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsFocusKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool ConsoleWindow::focusNextPrevChild(bool) { return true; }

bool ConsoleWindow::OverLabel(QPoint at) const
{
    for (const OperatorLabel* label : labels_)
        if (label->isVisible() && label->geometry().contains(at))
            return true;
    return false;
}

void ConsoleWindow::PressLeft(QPoint at, bool armsClick)
{
    if (OverLabel(at))
        leftPress_ = LeftPress::OnLabel;
    else
        leftPress_ = armsClick ? LeftPress::OnSurfaceForClick : LeftPress::OnSurface;
}

void ConsoleWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A left release that never came here (taken by a modal box) ends the
    // hold all the same.
    if (!(event->buttons() & Qt::LeftButton))
        leftPress_ = LeftPress::None;
    const QPoint at = WindowPixel(event->position());
    const bool tracked = leftPress_ == LeftPress::OnSurface || leftPress_ == LeftPress::OnSurfaceForClick ||
        (leftPress_ == LeftPress::None && rect().contains(at) && !OverLabel(at));
    if (tracked)
        Dispatch([&] { return "the mouse move to (" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")"; },
            [&] { events_->MouseMove(at.x(), at.y()); });
}

void ConsoleWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PressLeft(WindowPixel(event->position()), true);
}

void ConsoleWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click holds the mouse like any left
    // press, but neither it nor its release gives a click.
    if (event->button() == Qt::LeftButton)
        PressLeft(WindowPixel(event->position()), false);
}

void ConsoleWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPress_ == LeftPress::OnSurfaceForClick && rect().contains(WindowPixel(event->position()));
    leftPress_ = LeftPress::None;
    if (click)
        Dispatch([] { return std::string("the click"); }, [&] { events_->Click(); });
}

void ConsoleWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

void ConsoleWindow::keyPressEvent(QKeyEvent* event)
{
    const std::optional<VirtualKeyDown> key = TranslateKey(event->key(), event->modifiers());
    if (!key || ending_.EndAsked())
        return;
    const KeyDownInput input{*key, IsCloseCommand(event->key(), event->modifiers())};
    if (event->isAutoRepeat()) {
        // A held key's repeats arrive faster than their tones let them be
        // handled; of those that piled up meanwhile only the last is handled,
        // as one key-down, so the key stops acting when it is released.
        if (heldRepeat_ && heldRepeat_->key.keyCode != input.key.keyCode)
            HandleHeldRepeat();
        if (!ending_.EndAsked())
            heldRepeat_ = input;
        return;
    }
    HandleKeyDown(input);
}

void ConsoleWindow::HandleKeyDown(const KeyDownInput& input)
{
    const auto handling = [&] { return "the key-down of key code " + std::to_string(input.key.keyCode); };
    const auto keyDown = [&] { events_->KeyDown(input.key.keyCode); };
    if (!input.closeCommand) {
        Dispatch(handling, keyDown);
        return;
    }
    // The close command follows only a key-down that ended normally, so a
    // report that could not be written leaves the window open.
    if (CloseRequest(handling, keyDown) && !ending_.Ended() && events_ != nullptr)
        CloseByCommand();
}

void ConsoleWindow::HandleHeldRepeat()
{
    if (!heldRepeat_ || ending_.InAction() || ending_.EndAsked())
        return;
    if (endAsked_ && endAsked_()) {
        EndPromptly();
        return;
    }
    const KeyDownInput input = *heldRepeat_;
    heldRepeat_.reset();
    HandleKeyDown(input);
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    switch (ending_.OnClose(events_ == nullptr)) {
    case EndingProtocol::CloseStep::Accept:
        event->accept();
        return;
    case EndingProtocol::CloseStep::Wait:
        event->ignore();
        return;
    case EndingProtocol::CloseStep::WriteReport:
        break;
    }
    // Every other way of closing writes the report first, so none loses
    // samples. An end begun meanwhile, or a defect (events detached), closes
    // the window regardless.
    if (CloseRequest([] { return std::string(CloseEventName); }, [&] { events_->BeforeClose(); }) || ending_.Ended() ||
        events_ == nullptr)
        event->accept();
    else
        event->ignore();
}

}  // namespace chromamatch
