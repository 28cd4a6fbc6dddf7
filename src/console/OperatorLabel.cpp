#include "console/OperatorLabel.h"

#include "console/LabelLayout.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

OperatorLabel::OperatorLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMargin(0);
    setIndent(0);
    // Opaque in the window's background colour, so a text that shrinks or
    // changes leaves no trace of the old one.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    // Moves without a button must land here too, not fall through to the window.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
    SetText(text);
}

void OperatorLabel::SetText(const QString& text)
{
    setText(text);
    const QFontMetrics metrics(font());
    // The advance includes trailing blanks, as the designed widths do.
    resize(metrics.horizontalAdvance(text), std::max(metrics.height(), LabelLineHeight));
}

void OperatorLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void OperatorLabel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void OperatorLabel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void OperatorLabel::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void OperatorLabel::wheelEvent(QWheelEvent* event) { event->accept(); }
