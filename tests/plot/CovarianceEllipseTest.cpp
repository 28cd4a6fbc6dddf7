#include "plot/CovarianceEllipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace chromamatch {

namespace {

// The four arms of a cross, half-lengths a and b, turned by angle about
// (centreU, centreV). Its population variances along the arms are a^2 / 2
// and b^2 / 2, with no covariance between them.
std::vector<UvChromaticity> RotatedCross(double centreU, double centreV, double a, double b, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<UvChromaticity> points;
    for (const auto& [p, q] : {std::pair{a, 0.0}, {-a, 0.0}, {0.0, b}, {0.0, -b}})
        points.push_back({centreU + p * c - q * s, centreV + p * s + q * c});
    return points;
}

// Directions of an axis are equal modulo pi.
double AxisAngleDifference(double a, double b)
{
    const double d = std::remainder(a - b, std::numbers::pi);
    return std::abs(d);
}

}  // namespace

TEST(CovarianceEllipse, RotatedCrossGivesItsAxesAndAngle)
{
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        double a, b, angle;
    };
    const Case cases[] = {
        {"along u'", 0.006, 0.002, 0.0},
        {"turned 30 degrees", 0.006, 0.002, pi / 6},
        {"turned -60 degrees", 0.004, 0.001, -pi / 3},
        {"along v'", 0.005, 0.003, pi / 2},
        {"turned 135 degrees", 0.008, 0.0005, 3 * pi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointStatistics s = ComputeStatistics(RotatedCross(0.24, 0.46, c.a, c.b, c.angle));
        EXPECT_EQ(s.count, 4);
        EXPECT_NEAR(s.meanU, 0.24, 1e-15);
        EXPECT_NEAR(s.meanV, 0.46, 1e-15);
        for (const double k : {1.0, 2.0}) {
            SCOPED_TRACE(k);
            const Ellipse e = CovarianceEllipse(s, k);
            EXPECT_NEAR(e.centreU, 0.24, 1e-15);
            EXPECT_NEAR(e.centreV, 0.46, 1e-15);
            EXPECT_NEAR(e.semiMajor, k * c.a / std::sqrt(2.0), 1e-12);
            EXPECT_NEAR(e.semiMinor, k * c.b / std::sqrt(2.0), 1e-12);
            EXPECT_LT(AxisAngleDifference(e.angle, c.angle), 1e-9);
            EXPECT_GT(e.angle, -pi / 2);
            EXPECT_LE(e.angle, pi / 2);
        }
    }
}

TEST(CovarianceEllipse, DegenerateSets)
{
    struct Case {
        const char* name;
        std::vector<UvChromaticity> points;
        double major, minor;
    };
    const Case cases[] = {
        {"one point", {{0.2, 0.47}}, 0.0, 0.0},
        // On a line: population SD along it sqrt(2/3) * 0.01, none across.
        {"three points on a diagonal", {{0.19, 0.46}, {0.2, 0.47}, {0.21, 0.48}},
            std::sqrt(2.0 / 3) * 0.01 * std::sqrt(2.0), 0.0},
        {"circular spread", {{0.21, 0.47}, {0.19, 0.47}, {0.2, 0.48}, {0.2, 0.46}}, 0.01 / std::sqrt(2.0),
            0.01 / std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ellipse e = CovarianceEllipse(ComputeStatistics(c.points), 1.0);
        EXPECT_NEAR(e.semiMajor, c.major, 1e-9);
        EXPECT_NEAR(e.semiMinor, c.minor, 1e-9);
        EXPECT_FALSE(std::isnan(e.angle));
    }
}

TEST(ComputeStatistics, MatchesThePopulationFormOfTheReport)
{
    // The report's sd-u' of the same points: sqrt(sum (u - mean)^2 / k).
    const std::vector<UvChromaticity> points = {{0.2, 0.47}, {0.21, 0.475}, {0.195, 0.46}};
    const PointStatistics s = ComputeStatistics(points);
    const double meanU = (0.2 + 0.21 + 0.195) / 3, meanV = (0.47 + 0.475 + 0.46) / 3;
    double ssU = 0, ssV = 0;
    for (const UvChromaticity& p : points) {
        ssU += (p.u - meanU) * (p.u - meanU);
        ssV += (p.v - meanV) * (p.v - meanV);
    }
    EXPECT_NEAR(std::sqrt(s.varianceU), std::sqrt(ssU / 3), 1e-15);
    EXPECT_NEAR(std::sqrt(s.varianceV), std::sqrt(ssV / 3), 1e-15);
    EXPECT_EQ(ComputeStatistics({}).count, 0);
}

}  // namespace chromamatch
