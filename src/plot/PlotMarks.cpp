#include "plot/PlotMarks.h"

#include <QPainter>
#include <QPolygonF>

namespace chromamatch {

void DrawMarker(QPainter& painter, QPointF centre, MarkerShape shape, double radius)
{
    switch (shape) {
    case MarkerShape::Circle:
        painter.drawEllipse(centre, radius, radius);
        break;
    case MarkerShape::Square: {
        const double r = radius * 0.9;
        painter.drawRect(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
        break;
    }
    case MarkerShape::Diamond: {
        const double r = radius * 1.25;
        painter.drawPolygon(QPolygonF(
            {centre + QPointF(0, -r), centre + QPointF(r, 0), centre + QPointF(0, r), centre + QPointF(-r, 0)}));
        break;
    }
    case MarkerShape::TriangleUp:
    case MarkerShape::TriangleDown: {
        const double r = radius * 1.3;
        const double s = shape == MarkerShape::TriangleUp ? 1 : -1;
        painter.drawPolygon(QPolygonF({centre + QPointF(0, -r * s), centre + QPointF(r * 0.87, r * 0.5 * s),
            centre + QPointF(-r * 0.87, r * 0.5 * s)}));
        break;
    }
    }
}

void DrawWhiteMarker(QPainter& painter, QPointF centre, double arm, const QPen& pen)
{
    const double width = pen.widthF();
    QPen halo(PlotColour::Background, width * 2.6);
    for (const auto& [stroke, extra] : {std::pair{halo, width}, {pen, 0.0}}) {
        QPen p = stroke;
        p.setCapStyle(Qt::SquareCap);
        painter.setPen(p);
        painter.drawLine(centre + QPointF(-arm - extra, 0), centre + QPointF(arm + extra, 0));
        painter.drawLine(centre + QPointF(0, -arm - extra), centre + QPointF(0, arm + extra));
    }
}

}  // namespace chromamatch
