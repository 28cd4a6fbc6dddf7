#pragma once

#include <QLabel>

namespace chromamatch {

// A static text of the operator screen. Its box always fits its text (left and
// top stay put). The mouse passes through it to the window, which decides by
// the boxes what a move or a press over a label does.
class OperatorLabel : public QLabel {
public:
    OperatorLabel(const QString& text, QWidget* parent);

    // Sets the text and resizes the box to it at once, so the very next mouse
    // event already follows the new box.
    void SetText(const QString& text);
};

}  // namespace chromamatch
