#include "plot/GamutOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace chromamatch {

TEST(GamutCorners, LieWhereTheEdgesMeet)
{
    struct Case {
        const char* name;
        double planeX, planeY;
    };
    const Case cases[] = {
        {"edges 1 and 4", 142.0, 660.0},
        {"edges 1 and 2", 177.0, 428.0},
        {"edges 2 and 3", 323.0, 378.0},
        {"edges 3 and 4", 495.0, 613.0},
    };
    const auto corners = GamutCorners();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(corners[i].u * PixelsPerUnit, cases[i].planeX, 0.5);
        EXPECT_NEAR(corners[i].v * PixelsPerUnit, cases[i].planeY, 0.5);
    }
}

TEST(GamutCorners, OutlineAgreesWithTheGamutTestOnEveryPixel)
{
    // Signed distance in plane pixels to the outline, positive inside; the
    // corners go round counterclockwise in (u', v'), so inside is to the
    // left of each edge. Pixels more than half a pixel from the outline must get the
    // gamut test's answer; those on it may go either way.
    const auto corners = GamutCorners();
    auto inside = [&](double x, double y) {
        double distance = INFINITY;
        for (int i = 0; i < 4; ++i) {
            const double ax = corners[i].u * PixelsPerUnit, ay = corners[i].v * PixelsPerUnit;
            const double bx = corners[(i + 1) % 4].u * PixelsPerUnit, by = corners[(i + 1) % 4].v * PixelsPerUnit;
            const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            distance = std::min(distance, cross / std::hypot(bx - ax, by - ay));
        }
        return distance;
    };
    int checked = 0;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y) {
            const double d = inside(x, y);
            if (std::abs(d) <= 0.5)
                continue;
            ++checked;
            ASSERT_EQ(InGamut(x, y), d > 0) << "pixel (" << x << ", " << y << "), distance " << d;
        }
    EXPECT_GT(checked, PlaneSize * PlaneSize - 2000);
}

}  // namespace chromamatch
