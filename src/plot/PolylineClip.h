#pragma once

#include <QPolygonF>
#include <QRectF>

#include <vector>

namespace chromamatch {

// The parts of an open polyline that lie inside rect, each a polyline of its
// own, in order along the line. Geometric clipping, for painting devices
// that ignore a painter's clip (the SVG generator of Qt 6.4 does).
std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& rect);

// A closed outline (the last point joins the first) as a polyline.
QPolygonF ClosedOutline(const QPolygonF& polygon);

// An ellipse with semi-axes a and b, its a axis turned by angle radians
// (counterclockwise on screen, where y grows downwards), as a closed polygon
// of segments no longer than about a pixel and a half.
QPolygonF EllipsePolygon(QPointF centre, double a, double b, double angle);

}  // namespace chromamatch
