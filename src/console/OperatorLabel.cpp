#include "console/OperatorLabel.h"

#include "console/LabelLayout.h"

#include <QFontMetrics>

#include <algorithm>

namespace chromamatch {

OperatorLabel::OperatorLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMargin(0);
    setIndent(0);
    // Opaque in the window's background colour, so a text that shrinks or
    // changes leaves no trace of the old one.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    // The toolkit would hand all moves to a label pressed with any button
    // until every button is up; the window routes them by button instead.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SetText(text);
}

void OperatorLabel::SetText(const QString& text)
{
    setText(text);
    const QFontMetrics metrics(font());
    // The advance includes trailing blanks, as the designed widths do.
    resize(metrics.horizontalAdvance(text), std::max(metrics.height(), LabelLineHeight));
}

}  // namespace chromamatch
