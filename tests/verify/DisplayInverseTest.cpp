#include "verify/DisplayInverse.h"

#include "verify/MatrixDisplay.h"

#include <gtest/gtest.h>

namespace chromamatch {
namespace {

// The colour Newton's method finds for a device RGB is the one the display's
// own model gives that RGB (drawn 1e-4 toward mid-grey), for greys and
// mixtures from a start at the white, and for the gamut's corners from a
// start inside the gamut toward them, as the colour set starts.
TEST(DisplayInverse, FindsTheColourOfAnRgbThroughTheDisplaysOwnConversion)
{
    struct Case {
        double r, g, b;
        XyY guess;
    };
    const XyY white{0.3127, 0.3290, 10};
    const Case cases[] = {
        {0.5, 0.5, 0.5, white},
        {0.8, 0.2, 0.3, white},
        {0.1, 0.9, 0.1, white},
        {0.3, 0.4, 0.95, white},
        {1, 1, 1, white},
        // Corners: the colour lies just inside the gamut.
        {1, 0, 0, MatrixDisplay::ColourOf(0.8, 0.2, 0.2)},
        {0, 0, 1, MatrixDisplay::ColourOf(0.2, 0.2, 0.8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RGB " << c.r << ", " << c.g << ", " << c.b);
        MatrixDisplay display;
        const auto found = ColourOfRgb(display, {c.r, c.g, c.b, false}, c.guess);
        if (!found) {
            ADD_FAILURE() << "no colour found";
            continue;
        }
        const auto inward = [](double channel) { return 0.5 + (channel - 0.5) * (1 - 2e-4); };
        const XyY expected = MatrixDisplay::ColourOf(inward(c.r), inward(c.g), inward(c.b));
        EXPECT_NEAR(found->x, expected.x, 1e-6);
        EXPECT_NEAR(found->y, expected.y, 1e-6);
        EXPECT_NEAR(found->luminance, expected.luminance, 1e-6 * expected.luminance);
        EXPECT_FALSE(display.Convert(*found).clipped);
    }
}

}  // namespace
}  // namespace chromamatch
