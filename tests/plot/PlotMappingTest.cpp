#include "plot/PlotMapping.h"

#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace chromamatch {

TEST(PlotMapping, OneScaleOnBothAxesWithVUpwards)
{
    const QRectF frame(100, 50, 600, 400);
    const PlotMapping m({0.19, 0.21, 0.46, 0.48}, frame);
    // The square window is widened along u' to the frame's 3:2 shape.
    EXPECT_NEAR(m.PixelsPerUnit(), 400 / 0.02, 1e-6);
    EXPECT_NEAR(m.View().uMin, 0.185, 1e-12);
    EXPECT_NEAR(m.View().uMax, 0.215, 1e-12);
    EXPECT_NEAR(m.View().vMin, 0.46, 1e-12);
    EXPECT_NEAR(m.View().vMax, 0.48, 1e-12);

    const QPointF bottomLeft = m.ToPixel(m.View().uMin, m.View().vMin);
    const QPointF topRight = m.ToPixel(m.View().uMax, m.View().vMax);
    EXPECT_NEAR(bottomLeft.x(), frame.left(), 1e-9);
    EXPECT_NEAR(bottomLeft.y(), frame.bottom(), 1e-9);
    EXPECT_NEAR(topRight.x(), frame.right(), 1e-9);
    EXPECT_NEAR(topRight.y(), frame.top(), 1e-9);

    const QPointF p = m.ToPixel(0.2, 0.47);
    const QPointF right = m.ToPixel(0.201, 0.47);
    const QPointF up = m.ToPixel(0.2, 0.471);
    EXPECT_NEAR(right.x() - p.x(), p.y() - up.y(), 1e-9) << "same pixels per unit on u' and v'";
    EXPECT_LT(up.y(), p.y()) << "v' grows upwards";
}

TEST(FitView, CoversPointsWhitesCirclesAndEllipsesButStartsOnlyWhenAsked)
{
    const ParsedReport report = SmallReport();
    const std::vector<PresetGroup> groups = GroupByPreset(report.samples);
    for (const bool starts : {false, true}) {
        SCOPED_TRACE(starts ? "with start points" : "without start points");
        const ViewWindow v = FitView(groups, starts);
        auto inside = [&](double u, double vv) { return u > v.uMin && u < v.uMax && vv > v.vMin && vv < v.vMax; };
        for (const Sample& s : report.samples) {
            EXPECT_TRUE(inside(s.chosenU, s.chosenV));
            EXPECT_TRUE(inside(s.whiteU - s.radius, s.whiteV - s.radius));
            EXPECT_TRUE(inside(s.whiteU + s.radius, s.whiteV + s.radius));
        }
        // The start of each sample's own trial: the previous row's.
        for (std::size_t i = 1; i < report.samples.size(); ++i) {
            const Sample& previous = report.samples[i - 1];
            EXPECT_EQ(inside(previous.nextStartU, previous.nextStartV), starts)
                << previous.nextStartU << ", " << previous.nextStartV;
        }
        for (const PresetGroup& g : groups) {
            const Ellipse e = CovarianceEllipse(g.chosen, 2.0);
            for (int degrees = 0; degrees < 360; degrees += 10) {
                const double t = degrees * std::numbers::pi / 180;
                const double p = e.semiMajor * std::cos(t), q = e.semiMinor * std::sin(t);
                EXPECT_TRUE(inside(e.centreU + p * std::cos(e.angle) - q * std::sin(e.angle),
                    e.centreV + p * std::sin(e.angle) + q * std::cos(e.angle)))
                    << "preset " << g.preset << ", 2-SD ellipse at " << degrees << " degrees";
            }
        }
    }
}

TEST(FitView, SingleSampleAndEmptyReport)
{
    const std::vector<Sample> one = {{0.3, 0.4, 0.2, 0.47, 0.2, 0.47, 0.0, 1}};
    const ViewWindow single = FitView(GroupByPreset(one), false);
    EXPECT_GT(single.uMax - single.uMin, 0.01);
    EXPECT_NEAR((single.uMin + single.uMax) / 2, 0.2, 1e-12);

    const ViewWindow empty = FitView({}, false);
    EXPECT_LT(empty.uMin, 0.1203);
    EXPECT_GT(empty.uMax, 0.4195);
    EXPECT_LT(empty.vMin, 0.3203);
    EXPECT_GT(empty.vMax, 0.5593);
}

TEST(PlotLayout, PartsLieApartInsideTheImage)
{
    for (const QSizeF size : {QSizeF(1600, 1200), QSizeF(800, 600), QSizeF(1000, 1000)}) {
        SCOPED_TRACE(size.width());
        const PlotLayout l = LayoutFor(size);
        const QRectF image(QPointF(0, 0), size);
        for (const QRectF& r : {l.title, l.frame, l.leftAxis, l.bottomAxis, l.legend}) {
            EXPECT_TRUE(image.contains(r));
            EXPECT_GT(r.width(), 0);
            EXPECT_GT(r.height(), 0);
        }
        EXPECT_FALSE(l.legend.intersects(l.frame));
        EXPECT_FALSE(l.title.intersects(l.frame));
        EXPECT_GT(l.legend.left(), l.frame.right());
        EXPECT_LE(l.leftAxis.right(), l.frame.left());
        EXPECT_GE(l.bottomAxis.top(), l.frame.bottom());
    }
}

TEST(TicksFor, RoundStepsAndDecimals)
{
    struct Case {
        const char* name;
        double lo, hi;
        std::vector<double> values;
        int decimals;
    };
    const Case cases[] = {
        {"full plane", 0.0, 0.65, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, 1},
        {"a few whites", 0.171, 0.305, {0.18, 0.2, 0.22, 0.24, 0.26, 0.28, 0.3}, 2},
        {"one tight preset", 0.4601, 0.4632, {0.4605, 0.461, 0.4615, 0.462, 0.4625, 0.463}, 4},
        {"empty range", 0.2, 0.2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ticks t = TicksFor(c.lo, c.hi, 8);
        ASSERT_EQ(t.values.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(t.values[i], c.values[i], 1e-12);
        EXPECT_EQ(t.decimals, c.decimals);
    }
}

TEST(TicksFor, FarOutOrWithoutAFiniteRangeStaysBounded)
{
    // Above 2^53 a step of 0.001 no longer changes k * step: a loop that
    // tests the value against hi never ends.
    struct Case {
        const char* name;
        double lo, hi;
        bool someTicks;
    };
    const Case cases[] = {
        {"3e13 with a span of 0.01", 3e13, 3e13 + 0.01, true},
        {"1e14 with the smallest span", 1e14, std::nextafter(1e14, INFINITY), true},
        {"the whole double range", -1.7e308, 1.7e308, false},
        {"infinite", -INFINITY, INFINITY, false},
        {"not a number", NAN, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ticks t = TicksFor(c.lo, c.hi, 10);
        EXPECT_LE(t.values.size(), 11u);
        EXPECT_EQ(!t.values.empty(), c.someTicks);
        for (const double v : t.values)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(PlotMapping, WidensAViewWithoutSpanAndReplacesOneThatIsNotFinite)
{
    const QRectF frame(100, 50, 600, 400);
    struct Case {
        const char* name;
        ViewWindow view;
        double u, v;
    };
    const Case cases[] = {
        // All points equal at 1e14: the margin of 0.01 vanishes in rounding.
        {"points equal far out", {1e14, 1e14, 1e14, 1e14}, 1e14, 1e14},
        {"points equal at the white", {0.2, 0.2, 0.47, 0.47}, 0.2, 0.47},
        {"infinite", {-INFINITY, INFINITY, 0, 1}, 0.3, 0.3},
        {"not a number", {NAN, NAN, NAN, NAN}, 0.3, 0.3},
        {"beyond the double range", {-1.7e308, 1.7e308, -1.7e308, 1.7e308}, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotMapping m(c.view, frame);
        const ViewWindow& w = m.View();
        EXPECT_TRUE(std::isfinite(m.PixelsPerUnit()) && m.PixelsPerUnit() > 0);
        EXPECT_TRUE(std::isfinite(w.uMin) && std::isfinite(w.uMax) && std::isfinite(w.vMin) && std::isfinite(w.vMax));
        EXPECT_LT(w.uMin, c.u);
        EXPECT_GT(w.uMax, c.u);
        EXPECT_LT(w.vMin, c.v);
        EXPECT_GT(w.vMax, c.v);
        const QPointF p = m.ToPixel(c.u, c.v);
        EXPECT_TRUE(frame.contains(p)) << p.x() << ", " << p.y();
    }
    // A usable view keeps its centre and scale.
    const PlotMapping full(FullView(), frame);
    EXPECT_DOUBLE_EQ(full.PixelsPerUnit(), 400 / 0.65);
}

}  // namespace chromamatch
