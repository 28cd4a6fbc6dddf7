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

// The window's font: sans-serif with the Central European letters ő and ű,
// 11 pixels to the em. Liberation Sans keeps every initial caption inside its
// designed neighbours' gaps (DejaVu Sans, wider, makes "Avg(u',v')" touch its
// value label).
QFont OperatorFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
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
    setWindowTitle(QString::fromUtf8(ErrorBoxCaption));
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
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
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

void ConsoleWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Here arrive the moves over the surface, and every move while the window
    // holds the mouse after a press on its surface, over labels too.
    const QPoint at = WindowPixel(event->position());
    Dispatch([&] { return "the mouse move to (" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")"; },
             [&] { events_->MouseMove(at.x(), at.y()); });
}

void ConsoleWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clickArmed_ = true;
}

void ConsoleWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click, and its release, give no click.
    if (event->button() == Qt::LeftButton)
        clickArmed_ = false;
}

void ConsoleWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !clickArmed_)
        return;
    clickArmed_ = false;
    if (rect().contains(WindowPixel(event->position())))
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
