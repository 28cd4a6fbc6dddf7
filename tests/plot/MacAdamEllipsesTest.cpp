#include "plot/MacAdamEllipses.h"

#include <gtest/gtest.h>

namespace chromamatch {

TEST(MacAdamEllipses, HoldTheTwentyFivePublishedEllipses)
{
    const auto table = MacAdamEllipses1942();
    ASSERT_EQ(table.size(), 25u);
    // First and last rows of the table, as printed.
    EXPECT_EQ(table.front().x, 0.160);
    EXPECT_EQ(table.front().thetaDegrees, 62.5);
    EXPECT_EQ(table.back().y, 0.153);
    EXPECT_EQ(table.back().a, 3.60);
}

TEST(MacAdamEllipses, InUvMatchFiguresWorkedByHand)
{
    // The ends of the axes worked apart from the code: in xy, the centre
    // plus k a (cos theta, sin theta) and k b (-sin theta, cos theta); then
    // u' = 4x / d, v' = 9y / d, d = -2x + 12y + 3. E.g. ellipse 1 at 1x:
    // x = 0.160 + 0.00085 cos 62.5 deg = 0.1603925, y = 0.0577540,
    // d = 3.3725235, u' = 0.1902491, v' = 0.1541356.
    struct Case {
        const char* name;
        std::size_t row;  // 0-based
        double multiple;
        UvChromaticity majorEnd, minorEnd;
    };
    const Case cases[] = {
        {"1, blue, 1x", 0, 1, {0.190249110, 0.154135577}, {0.189736151, 0.152813100}},
        {"4, green, 1x", 3, 1, {0.053758039, 0.565171110}, {0.054443876, 0.563182608}},
        {"4, green, 10x", 3, 10, {0.041639925, 0.578464939}, {0.047183134, 0.559994949}},
    };
    constexpr int Points = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<UvChromaticity> outline =
            MacAdamOutlineInUv(MacAdamEllipses1942()[c.row], c.multiple, Points);
        ASSERT_EQ(outline.size(), static_cast<std::size_t>(Points));
        EXPECT_NEAR(outline[0].u, c.majorEnd.u, 1e-9);
        EXPECT_NEAR(outline[0].v, c.majorEnd.v, 1e-9);
        EXPECT_NEAR(outline[Points / 4].u, c.minorEnd.u, 1e-9);
        EXPECT_NEAR(outline[Points / 4].v, c.minorEnd.v, 1e-9);
    }
}

}  // namespace chromamatch
