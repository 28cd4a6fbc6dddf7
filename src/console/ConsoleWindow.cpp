#include "console/ConsoleWindow.h"

#include "console/ConsoleEvents.h"
#include "console/ErrorBox.h"
#include "console/KeyTranslation.h"
#include "console/LabelLayout.h"
#include "console/OperatorLabel.h"
#include "record/OperatorError.h"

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

// The event name of a close in the log of a defect.
constexpr const char* CloseEvent = "the close";

QPoint WindowPixel(const QPointF& position)
{
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

}

ConsoleWindow::ConsoleWindow(ErrorPresenter& errors, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , errors_(errors)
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
bool ConsoleWindow::Dispatch(Describe&& handling, Action&& action)
{
    if (events_ == nullptr)
        return true;
    bool succeeded = true;
    inAction_ = true;
    try {
        action();
    } catch (const OperatorError& error) {
        succeeded = false;
        // Modal: the window takes no input until OK, and nothing of the
        // record is undone.
        errors_.ShowError(ErrorBoxText(error.what()));
    } catch (const std::exception& error) {
        succeeded = false;
        EndAfterDefect(handling(), error.what());
    } catch (...) {
        succeeded = false;
        EndAfterDefect(handling(), "an exception of no standard type");
    }
    inAction_ = false;
    if (closePending_) {
        closePending_ = false;
        close();
    }
    return succeeded;
}

void ConsoleWindow::EndAfterDefect(const std::string& handling, const char* what)
{
    std::cerr << "chromamatch: defect while handling " << handling << ": " << what << '\n';
    ConsoleEvents* const events = events_;
    // Nothing more reaches the experiment, whose record may be half changed.
    events_ = nullptr;
    if (handling != CloseEvent) {
        try {
            events->BeforeClose();
            std::cerr << "chromamatch: the closing report was written.\n";
        } catch (const std::exception& error) {
            std::cerr << "chromamatch: the closing report could not be written: " << error.what() << '\n';
        } catch (...) {
            std::cerr << "chromamatch: the closing report could not be written.\n";
        }
    }
    std::cerr << "chromamatch: ending with status " << DefectExitStatus << ".\n";
    // Closing the last window would post a quit with status 0 that could
    // overtake the defect's status.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    closingByCommand_ = true;
    close();
    closingByCommand_ = false;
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

bool ConsoleWindow::focusNextPrevChild(bool)
{
    return true;
}

bool ConsoleWindow::OverLabel(QPoint at) const
{
    for (const OperatorLabel* label : labels_)
        if (label->isVisible() && label->geometry().contains(at))
            return true;
    return false;
}

void ConsoleWindow::PressLeft(QPoint at, bool armsClick)
{
    const bool onLabel = OverLabel(at);
    leftPress_ = onLabel ? LeftPress::OnLabel : LeftPress::OnSurface;
    clickArmed_ = armsClick && !onLabel;
}

void ConsoleWindow::mouseMoveEvent(QMouseEvent* event)
{
    // A left release that never came here (taken by a modal box) ends the
    // hold all the same.
    if (!(event->buttons() & Qt::LeftButton)) {
        leftPress_ = LeftPress::None;
        clickArmed_ = false;
    }
    const QPoint at = WindowPixel(event->position());
    const bool tracked = leftPress_ == LeftPress::OnSurface
        || (leftPress_ == LeftPress::None && rect().contains(at) && !OverLabel(at));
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
    const bool click = clickArmed_ && rect().contains(WindowPixel(event->position()));
    leftPress_ = LeftPress::None;
    clickArmed_ = false;
    if (click)
        Dispatch([] { return std::string("the click"); }, [&] { events_->Click(); });
}

void ConsoleWindow::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void ConsoleWindow::keyPressEvent(QKeyEvent* event)
{
    const std::optional<VirtualKeyDown> key = TranslateKey(event->key(), event->modifiers());
    if (!key)
        return;
    // Auto-repeat events are handled in full like any other key-down.
    const bool handled = Dispatch([&] { return "the key-down of key code " + std::to_string(key->keyCode); },
                                  [&] { events_->KeyDown(key->keyCode, key->shift); });
    // The close command follows only a key-down that ended normally, so a
    // report that could not be written leaves the window open.
    if (handled && IsCloseCommand(event->key(), event->modifiers())) {
        closingByCommand_ = true;
        close();
        closingByCommand_ = false;
    }
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    if (closingByCommand_) {
        event->accept();
        return;
    }
    // A close asked for while an action or its error box runs waits for it.
    if (inAction_) {
        closePending_ = true;
        event->ignore();
        return;
    }
    // Every other way of closing writes the report first, so none loses
    // samples. After a defect (events detached) the window closes regardless.
    if (events_ == nullptr || Dispatch([] { return std::string(CloseEvent); }, [&] { events_->BeforeClose(); }) ||
        events_ == nullptr)
        event->accept();
    else
        event->ignore();
}
