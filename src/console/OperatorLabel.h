#pragma once

#include <QLabel>

// A static text of the operator screen. Its box always fits its text (left and
// top stay put), and it takes every mouse event over that box, so neither
// pointer tracking nor sampling runs over a label; a press on it holds the
// mouse until release and gives no click.
class OperatorLabel : public QLabel {
public:
    OperatorLabel(const QString& text, QWidget* parent);

    // Sets the text and resizes the box to it at once, so the very next mouse
    // event already follows the new box.
    void SetText(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
