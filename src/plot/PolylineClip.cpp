#include "plot/PolylineClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chromamatch {

namespace {

// Liang-Barsky: the parameter range [t0, t1] of segment p + t (q - p),
// 0 <= t <= 1, inside rect; false when none.
bool ClipSegment(QPointF p, QPointF q, const QRectF& rect, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double pk[4] = {-dx, dx, -dy, dy};
    const double qk[4] = {p.x() - rect.left(), rect.right() - p.x(), p.y() - rect.top(), rect.bottom() - p.y()};
    for (int k = 0; k < 4; ++k) {
        if (pk[k] == 0) {
            if (qk[k] < 0)
                return false;
            continue;
        }
        const double t = qk[k] / pk[k];
        if (pk[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

}  // namespace

std::vector<QPolygonF> ClipPolyline(const QPolygonF& line, const QRectF& rect)
{
    std::vector<QPolygonF> parts;
    QPolygonF current;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QPointF p = line[i], q = line[i + 1];
        double t0 = 0, t1 = 0;
        if (!ClipSegment(p, q, rect, t0, t1)) {
            if (!current.isEmpty())
                parts.push_back(std::exchange(current, {}));
            continue;
        }
        const QPointF from = p + (q - p) * t0, to = p + (q - p) * t1;
        if (current.isEmpty() || t0 > 0) {
            if (!current.isEmpty())
                parts.push_back(std::exchange(current, {}));
            current << from;
        }
        current << to;
        if (t1 < 1)
            parts.push_back(std::exchange(current, {}));
    }
    if (!current.isEmpty())
        parts.push_back(current);
    return parts;
}

QPolygonF ClosedOutline(const QPolygonF& polygon)
{
    QPolygonF outline = polygon;
    if (!outline.isEmpty() && outline.front() != outline.back())
        outline << outline.front();
    return outline;
}

QPolygonF EllipsePolygon(QPointF centre, double a, double b, double angle)
{
    // Segments of at most ~1.5 px along the larger axis; 32 to 4096 of them,
    // clamped before the conversion so that no size overflows an int.
    const double wanted = std::ceil(2 * std::numbers::pi * std::abs(a) / 1.5);
    const int segments = wanted < 4096 ? std::max(32, static_cast<int>(wanted)) : 4096;
    const double c = std::cos(angle), s = std::sin(angle);
    QPolygonF polygon;
    polygon.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const double t = 2 * std::numbers::pi * i / segments;
        const double x = a * std::cos(t), y = b * std::sin(t);
        polygon << centre + QPointF(x * c + y * s, -x * s + y * c);
    }
    return polygon;
}

}  // namespace chromamatch
