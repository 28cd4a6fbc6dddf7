#include "plot/SpectralLocus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chromamatch {

TEST(SpectralLocus, RunsFrom380To700NmIn5NmSteps)
{
    const auto locus = SpectralLocus();
    ASSERT_EQ(locus.size(), 65u);
    for (std::size_t i = 0; i < locus.size(); ++i) {
        SCOPED_TRACE(locus[i].wavelength);
        EXPECT_EQ(locus[i].wavelength, 380 + 5 * static_cast<int>(i));
        // Spectral chromaticities lie inside the xy triangle; at the red end
        // z rounds to 0 in four decimals.
        EXPECT_GT(locus[i].x, 0.0);
        EXPECT_GT(locus[i].y, 0.0);
        EXPECT_LE(locus[i].x + locus[i].y, 1.0 + 1e-12);
    }
}

TEST(SpectralLocus, HoldsPublishedChromaticities)
{
    struct Case {
        int wavelength;
        double x, y;
    };
    const Case cases[] = {
        {380, 0.1741, 0.0050},
        {460, 0.1440, 0.0297},
        {500, 0.0082, 0.5384},
        {505, 0.0039, 0.6548},
        {520, 0.0743, 0.8338},
        {560, 0.3731, 0.6245},
        {580, 0.5125, 0.4866},
        {620, 0.6915, 0.3083},
        {700, 0.7347, 0.2653},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wavelength);
        const LocusPoint& p = SpectralLocus()[(c.wavelength - 380) / 5];
        EXPECT_EQ(p.wavelength, c.wavelength);
        EXPECT_NEAR(p.x, c.x, 1e-9);
        EXPECT_NEAR(p.y, c.y, 1e-9);
    }
}

TEST(SpectralLocus, TurnsOneWayAroundTheWhiteInUcs)
{
    // Seen from the equal-energy white the locus sweeps its angle one way
    // from 380 to 700 nm: a mistyped digit that folds it back shows here.
    const UvChromaticity white = XyToUv(1.0 / 3, 1.0 / 3);
    auto direction = [&](const LocusPoint& p) {
        const UvChromaticity uv = XyToUv(p.x, p.y);
        return std::atan2(uv.v - white.v, uv.u - white.u);
    };
    const double start = direction(SpectralLocus().front());
    const double twoPi = 2 * std::numbers::pi;
    double previous = 0;
    for (const LocusPoint& p : SpectralLocus()) {
        SCOPED_TRACE(p.wavelength);
        // Clockwise from 380 nm; the four-decimal table may step back by a
        // hair where the violet end bunches up.
        double clockwise = start - direction(p);
        while (clockwise < -0.01)
            clockwise += twoPi;
        while (clockwise >= twoPi - 0.01)
            clockwise -= twoPi;
        EXPECT_GE(clockwise, previous - 1e-3);
        previous = std::max(previous, clockwise);
    }
    // Most of the way round, leaving the gap of the purple line.
    EXPECT_GT(previous, 0.6 * twoPi);
}

}  // namespace chromamatch
