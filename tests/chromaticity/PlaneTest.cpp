#include "chromaticity/Plane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace chromamatch {

TEST(PlaneToChromaticity, DividesByPixelsPerUnit)
{
    struct Case {
        const char* name;
        int planeX, planeY;
        double u, v;
    };
    const Case cases[] = {
        {"origin", 0, 0, 0.0, 0.0},
        {"top right corner is exactly 0.65", 767, 767, 0.65, 0.65},
        {"left of the plane stays negative", -1, 0, -1.0 / 1180, 0.0},
        {"true quotient, not times 1/1180", 300, 544, 300.0 / 1180, 544.0 / 1180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UvChromaticity uv = PlaneToChromaticity(c.planeX, c.planeY);
        EXPECT_EQ(uv.u, c.u);
        EXPECT_EQ(uv.v, c.v);
    }
}

TEST(PlaneToChromaticity, DiffersFromMultiplyingByTheReciprocalSomewhere)
{
    // The reports print 15 digits, so the division must not be replaced by a
    // multiplication; this guards the plane against such a "speed-up".
    int differing = 0;
    for (int p = 0; p < PlaneSize; ++p)
        if (PlaneToChromaticity(p, 0).u != p * (1.0 / 1180))
            ++differing;
    EXPECT_GT(differing, 0);
}

TEST(ChromaticityToXy, InvertsTheUcsTransformWithAFloor)
{
    struct Case {
        const char* name;
        double u, v, x, y;
        double tolerance;
    };
    const Case cases[] = {
        {"black point floors both", 0.0, 0.0, 0.0001, 0.0001, 0.0},
        {"start-up white", 0.24, 0.46, 27.0 / 76, 23.0 / 76, 1e-15},
        {"plane corner has no upper limit", 0.65, 0.65, 9 * 0.65 / 5.5, 4 * 0.65 / 5.5, 1e-15},
        {"left of the plane floors x", -1.0 / 1180, 0.3, 0.0001, 4 * 0.3 / (12 - 6.0 / 1180 - 4.8), 1e-15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XyChromaticity xy = ChromaticityToXy(c.u, c.v);
        EXPECT_NEAR(xy.x, c.x, c.tolerance);
        EXPECT_NEAR(xy.y, c.y, c.tolerance);
    }
}

TEST(ChromaticityToXy, FloorIsStrict)
{
    // u' giving x of exactly 0.0001 would stay; anything below is raised.
    const XyChromaticity xy = ChromaticityToXy(1e-7, 0.0);
    EXPECT_EQ(xy.x, 0.0001);
    EXPECT_EQ(xy.y, 0.0001);
}

TEST(XyToUv, KnownChromaticities)
{
    struct Case {
        const char* name;
        double x, y, u, v;
    };
    const Case cases[] = {
        {"D65", 0.31271, 0.32902, 0.19783, 0.46833},
        {"equal-energy white", 1.0 / 3, 1.0 / 3, 4.0 / 19, 9.0 / 19},
        {"520 nm", 0.0743, 0.8338, 0.02312, 0.58367},
        {"inverse of the plane's start-up white", 27.0 / 76, 23.0 / 76, 0.24, 0.46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UvChromaticity uv = XyToUv(c.x, c.y);
        EXPECT_NEAR(uv.u, c.u, 1e-5);
        EXPECT_NEAR(uv.v, c.v, 1e-5);
    }
}

TEST(InGamut, ColumnThreeHundredAndTheEdges)
{
    struct Case {
        int planeX, planeY;
        bool expected;
    };
    const Case cases[] = {
        {300, 385, false},
        {300, 386, true},
        {300, 638, true},
        {300, 639, false},
        {0, 0, false},
        {767, 767, false},
        {-1, 500, false},
        {768, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.planeX << ", " << c.planeY << ")");
        EXPECT_EQ(InGamut(c.planeX, c.planeY), c.expected);
    }
}

TEST(InGamut, CountsAndBoundsOverTheWholePlane)
{
    int count = 0, minX = PlaneSize, maxX = -1, minY = PlaneSize, maxY = -1;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (InGamut(x, y)) {
                ++count;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(count, 61585);
    EXPECT_EQ(minX, 143);
    EXPECT_EQ(maxX, 494);
    EXPECT_EQ(minY, 379);
    EXPECT_EQ(maxY, 659);
}

TEST(InCircle, StartUpWhiteCoversColumn283AndRow543)
{
    const double whiteU = 0.24, whiteV = 0.46, radius = 0.01;
    auto inside = [&](int px, int py) {
        const UvChromaticity uv = PlaneToChromaticity(px, py);
        return InCircle(uv.u, uv.v, whiteU, whiteV, radius);
    };
    for (int row = 531; row <= 555; ++row) {
        SCOPED_TRACE(::testing::Message() << "column 283, row " << row);
        EXPECT_EQ(inside(283, row), row >= 532 && row <= 554);
    }
    for (int column = 271; column <= 295; ++column) {
        SCOPED_TRACE(::testing::Message() << "row 543, column " << column);
        EXPECT_EQ(inside(column, 543), column >= 272 && column <= 294);
    }
}

TEST(InCircle, StrictZeroAndNegativeRadius)
{
    EXPECT_FALSE(InCircle(0.24, 0.46, 0.24, 0.46, 0.0)) << "R = 0 excludes even the centre";
    EXPECT_TRUE(InCircle(0.25, 0.46, 0.24, 0.46, 0.5));
    EXPECT_FALSE(InCircle(0.5, 0.0, 0.0, 0.0, 0.5)) << "a point at distance exactly R is outside";
    for (int x = 260; x < 300; ++x) {
        const UvChromaticity uv = PlaneToChromaticity(x, 543);
        EXPECT_EQ(InCircle(uv.u, uv.v, 0.24, 0.46, -0.01), InCircle(uv.u, uv.v, 0.24, 0.46, 0.01));
    }
}

}  // namespace chromamatch
