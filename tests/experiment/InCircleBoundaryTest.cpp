#include "chromaticity/Plane.h"
#include "chromaticity/StartPointCandidates.h"
#include "experiment/ExperimentFixture.h"
#include "experiment/LabelTexts.h"
#include "experiment/PointerTracking.h"
#include "experiment/WhiteAndPresets.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace chromamatch {

namespace {

// Exact InCircle on the stored doubles. Every non-zero double is m × 2^e with
// an integer m of 53 bits; scaled to the smallest such 2^e of the five values
// they are integers, of at most 63 bits while the values lie within a factor
// of 2^10 of each other. Differences then fit 64 bits, their squares 126 and
// the sum of two squares 127, so 128-bit integers hold every step exactly.
bool ExactInCircle(double u, double v, double centreU, double centreV, double R)
{
    const double values[] = {u, v, centreU, centreV, std::fabs(R)};
    int lowest = std::numeric_limits<int>::max();
    for (double x : values)
        if (x != 0) {
            int exponent = 0;
            std::frexp(x, &exponent);
            lowest = std::min(lowest, exponent - 53);
        }
    __int128 scaled[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (values[i] == 0)
            continue;
        int exponent = 0;
        const double fraction = std::frexp(values[i], &exponent);
        const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
        const int shift = exponent - 53 - lowest;
        EXPECT_LE(shift, 10) << "values too far apart for 128-bit squares";
        scaled[i] = static_cast<__int128>(mantissa) << shift;
    }
    const __int128 du = scaled[0] - scaled[2];
    const __int128 dv = scaled[1] - scaled[3];
    const auto distanceSquared = static_cast<unsigned __int128>(du * du) + static_cast<unsigned __int128>(dv * dv);
    const auto radiusSquared = static_cast<unsigned __int128>(scaled[4] * scaled[4]);
    return radiusSquared > distanceSquared;
}

bool DoubleInCircle(double u, double v, double centreU, double centreV, double R)
{
    const double du = u - centreU;
    const double dv = v - centreV;
    return R * R > du * du + dv * dv;
}

class InCircleBoundary : public ExperimentTest {
protected:
    // The white that the operator reaches from start-up's (0.24, 0.46, 0.01)
    // with this many keypad steps of u', v' and R (negative: minus key).
    ReferenceWhite Stepped(int uSteps, int vSteps, int rSteps)
    {
        const int steps[] = {uSteps, vSteps, rSteps};
        for (int parameter = 0; parameter < 3; ++parameter) {
            state.SetSelectedParameter(WhiteParameters[parameter]);
            for (int i = 0; i < std::abs(steps[parameter]); ++i)
                AdjustWhite(state, world, steps[parameter] > 0 ? 1 : -1);
        }
        return state.white;
    }

    // What the "InCircle" label reads after the pointer moved onto the pixel.
    std::string LabelAt(int planeX, int planeY)
    {
        TrackPointer(state, world, PlaneToScreenX(planeX), PlaneToScreenY(planeY));
        return fake.labels.Text(LabelNumber::CircleTest);
    }
};

// Pixels that lie on the circle of a stepped white in real numbers (their
// offsets from the white are multiples of 0.05, 59 pixels), where the stored
// doubles put them a few units of the last bit inside or outside, and where
// plain double arithmetic takes the wrong side.
TEST_F(InCircleBoundary, PixelsOnTheCircleOfASteppedWhiteFollowExactArithmetic)
{
    struct Case {
        const char* name;
        int uSteps, vSteps, rSteps;
        int planeX, planeY;
    };
    const Case cases[] = {
        {"0.23 0.44 R 0.10, just inside, in the gamut", -1, -2, 9, 177, 590},
        {"0.23 0.46 R 0.10, just inside, in the gamut", -1, 0, 9, 177, 472},
        {"0.23 0.41 R 0.10, just inside, below the gamut", -1, -5, 9, 177, 413},
        {"0.01 0.50 R 0.26, just outside, in the gamut", -23, 4, 25, 295, 472},
        {"0.23 0.55 R 0.17, just outside, in the gamut", -1, 9, 16, 177, 472},
        {"0.23 0.45 R 0.17, just outside, below the gamut", -1, -1, 16, 177, 354},
        {"0.06 0.40 R 0.24, just inside, in the gamut", -18, -6, 23, 354, 472},
        {"0.08 0.50 R 0.27, just inside, in the gamut", -16, 4, 26, 413, 590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = ExperimentState();
        const ReferenceWhite white = Stepped(c.uSteps, c.vSteps, c.rSteps);
        const UvChromaticity uv = PlaneToChromaticity(c.planeX, c.planeY);
        const bool exact = ExactInCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius);
        ASSERT_NE(DoubleInCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius), exact)
            << "not a case that double arithmetic decides wrongly";

        EXPECT_EQ(InCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius), exact);
        EXPECT_EQ(LabelAt(c.planeX, c.planeY), exact ? "InCircle 1" : "InCircle 0");
        // The start-point draw and the check that a start point exists both
        // take a gamut pixel by this test.
        const StartPoint pixel{c.planeX, c.planeY, uv.u, uv.v};
        EXPECT_EQ(IsStartPointCandidate(pixel, white), !exact);
    }
}

// The 80-bit format is the rule, not exact arithmetic: 64 significand bits
// cannot see every margin. Pixel (531, 649) is (0.45, 0.55); the white 0.21,
// 0.37, R 0.30 (u' 3 steps down, v' 9 down, R 29 up) makes offsets 0.24 and
// 0.18, a 3-4-5 triangle. On the stored doubles the point lies 3.1e-33
// outside (exact: 0), but the extended sum of squares rounds to
// 0xb.851eb851eb8747ap-7 and R × R to 0xb.851eb851eb8747bp-7, one unit of
// the 64th bit larger, so the label reads 1, as the extended arithmetic does.
TEST_F(InCircleBoundary, AMarginBelowTheExtendedFormatsLastBitFollowsItsRounding)
{
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double is not the 80-bit extended format here";
    const ReferenceWhite white = Stepped(-3, -9, 29);
    const UvChromaticity uv = PlaneToChromaticity(531, 649);
    ASSERT_FALSE(ExactInCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius));
    EXPECT_TRUE(InCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius));
    EXPECT_EQ(LabelAt(531, 649), "InCircle 1");
}

}  // namespace

}  // namespace chromamatch
