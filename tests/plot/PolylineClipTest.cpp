#include "plot/PolylineClip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace chromamatch {

TEST(ClipPolyline, KeepsThePartsInsideInOrder)
{
    const QRectF rect(0, 0, 10, 10);
    struct Case {
        const char* name;
        QPolygonF line;
        std::vector<QPolygonF> parts;
    };
    const Case cases[] = {
        {"inside", QPolygonF({{1, 1}, {5, 5}, {9, 1}}), {QPolygonF({{1, 1}, {5, 5}, {9, 1}})}},
        {"outside", QPolygonF({{-5, -5}, {-1, 20}, {20, 20}}), {}},
        {"crossing through", QPolygonF({{-5, 5}, {15, 5}}), {QPolygonF({{0, 5}, {10, 5}})}},
        {"leaving and coming back", QPolygonF({{5, 5}, {15, 5}, {15, 8}, {5, 8}}),
            {QPolygonF({{5, 5}, {10, 5}}), QPolygonF({{10, 8}, {5, 8}})}},
        {"cutting a corner", QPolygonF({{-2, 4}, {4, -2}}), {QPolygonF({{0, 2}, {2, 0}})}},
        {"entering", QPolygonF({{5, -10}, {5, 5}, {8, 5}}), {QPolygonF({{5, 0}, {5, 5}, {8, 5}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QPolygonF> parts = ClipPolyline(c.line, rect);
        ASSERT_EQ(parts.size(), c.parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            ASSERT_EQ(parts[i].size(), c.parts[i].size()) << "part " << i;
            for (qsizetype k = 0; k < parts[i].size(); ++k) {
                EXPECT_NEAR(parts[i][k].x(), c.parts[i][k].x(), 1e-12) << "part " << i << ", point " << k;
                EXPECT_NEAR(parts[i][k].y(), c.parts[i][k].y(), 1e-12) << "part " << i << ", point " << k;
            }
        }
    }
}

TEST(EllipsePolygon, PointsLieOnTheTurnedEllipse)
{
    const double pi = 3.14159265358979323846;
    const QPointF centre(100, 50);
    const double a = 40, b = 10, angle = pi / 6;
    const QPolygonF polygon = EllipsePolygon(centre, a, b, angle);
    ASSERT_GE(polygon.size(), 33);
    EXPECT_EQ(polygon.front(), polygon.back());
    for (const QPointF& p : polygon) {
        // Back into the ellipse's own axes; screen y grows downwards, so the
        // turn is counterclockwise as seen.
        const double dx = p.x() - centre.x(), dy = -(p.y() - centre.y());
        const double x = dx * std::cos(angle) + dy * std::sin(angle);
        const double y = -dx * std::sin(angle) + dy * std::cos(angle);
        EXPECT_NEAR(x * x / (a * a) + y * y / (b * b), 1.0, 1e-9);
    }
    // The major axis's end points up and to the right at 30 degrees.
    EXPECT_NEAR(polygon.front().x(), centre.x() + a * std::cos(angle), 1e-9);
    EXPECT_NEAR(polygon.front().y(), centre.y() - a * std::sin(angle), 1e-9);
}

TEST(EllipsePolygon, AnySizeGivesABoundedNumberOfPoints)
{
    // Clamped before the conversion to int: sizes no int can hold, or none
    // at all, must not overflow it.
    for (const double a : {0.0, 1e9, 1e300, double(INFINITY), double(NAN)}) {
        SCOPED_TRACE(a);
        const QPolygonF polygon = EllipsePolygon(QPointF(0, 0), a, 1, 0);
        EXPECT_GE(polygon.size(), 33);
        EXPECT_LE(polygon.size(), 4097);
    }
}

}  // namespace chromamatch
