#include "console/ConsoleWindow.h"

#include "console/ErrorBox.h"
#include "console/KeyTranslation.h"
#include "console/LabelLayout.h"
#include "console/OperatorLabel.h"
#include "console/OperatorLanguage.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <cmath>
#include <optional>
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
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), dispatch_(errors, *this)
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
        auto* label = new OperatorLabel(OperatorText(design.caption), this);
        label->setObjectName(QStringLiteral("Label%1").arg(design.number));
        label->move(design.left, design.top);
        labels_[design.number - 1] = label;
    }

    // Called when the event loop has delivered all input that is waiting:
    // the repeats that piled up behind a busy handler have all arrived.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        [this] { dispatch_.InputDelivered(); });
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

void ConsoleWindow::CloseForDefect()
{
    // Closing the last window would post a quit with status 0 that could
    // overtake the defect's status.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    close();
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
    if (!labelsTakePointer_)
        return false;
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
        dispatch_.MouseMove(at.x(), at.y());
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
        dispatch_.Click();
}

void ConsoleWindow::wheelEvent(QWheelEvent* event) { event->accept(); }

void ConsoleWindow::keyPressEvent(QKeyEvent* event)
{
    if (const std::optional<VirtualKeyDown> key = TranslateKey(event->key(), event->modifiers()))
        dispatch_.KeyPress({key->keyCode, IsCloseCommand(event->key(), event->modifiers())}, event->isAutoRepeat());
}

void ConsoleWindow::closeEvent(QCloseEvent* event)
{
    if (dispatch_.CloseRequested())
        event->accept();
    else
        event->ignore();
}

}  // namespace chromamatch
