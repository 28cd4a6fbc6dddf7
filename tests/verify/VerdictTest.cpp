#include "verify/Verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace chromamatch {
namespace {

// One colour at (0.2, 0.47), 13 cd/m2, read in the blocks at the given
// offsets; the repeatability from five white readings `repeatSpread` apart.
Judgement JudgeReadings(const std::vector<UvY>& offsets, double repeatSpread)
{
    const UvY target{0.2, 0.47, 13};
    const std::vector<TestColour> colours{{"white", ColourKind::ReferenceWhite, {}, target, {}}};
    std::vector<Reading> readings;
    for (int i = 0; i < 5; ++i) {
        Reading r;
        r.phase = Phase::Repeatability;
        r.measured = {target.u + (i % 2 ? repeatSpread : -repeatSpread), target.v, target.luminance};
        readings.push_back(r);
    }
    for (const UvY& offset : offsets) {
        Reading r;
        r.phase = Phase::Block;
        r.measured = {target.u + offset.u, target.v + offset.v, target.luminance * (1 + offset.luminance)};
        readings.push_back(r);
    }
    return Judge(colours, readings, Tolerances{});
}

TEST(Verdict, PassesFailsOrRefusesByTheDifferenceAndItsUncertainty)
{
    struct Case {
        const char* name;
        std::vector<UvY> offsets;  // u', v' and relative Y off the target
        double repeatSpread;
        ColourVerdict colour;
        Outcome outcome;
    };
    const Case cases[] = {
        {"on target, steady", {{0, 0, 0}, {1e-5, 0, 0}, {0, 1e-5, 0}}, 1e-5, ColourVerdict::Pass, Outcome::Verified},
        {"within the tolerance by more than U", {{1e-3, 0, 0}, {1e-3, 0, 0}, {1e-3, 0, 0}}, 1e-5, ColourVerdict::Pass,
            Outcome::Verified},
        {"off by more than tolerance plus U", {{3e-3, 0, 0}, {3e-3, 0, 0}, {3e-3, 0, 0}}, 1e-5, ColourVerdict::Fail,
            Outcome::Failed},
        {"luminance 10 % low", {{0, 0, -0.1}, {0, 0, -0.1}, {0, 0, -0.1}}, 1e-5, ColourVerdict::Fail, Outcome::Failed},
        {"on the tolerance, within U of it", {{2e-3, 0, 0}, {2.2e-3, 0, 0}, {1.8e-3, 0, 0}}, 1e-5,
            ColourVerdict::Inconclusive, Outcome::Inconclusive},
        {"close, but U above half the tolerance", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 2e-3, ColourVerdict::Inconclusive,
            Outcome::Inconclusive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Judgement judgement = JudgeReadings(c.offsets, c.repeatSpread);
        ASSERT_EQ(judgement.colours.size(), 1u);
        EXPECT_EQ(judgement.colours[0].verdict, c.colour);
        EXPECT_EQ(judgement.outcome, c.outcome);
        EXPECT_EQ(judgement.outcome == Outcome::Verified, judgement.reasons.empty());
    }
}

TEST(Verdict, ChargesAColourWithTheRepeatabilityAndItsOwnSpread)
{
    // Readings 2e-4 apart in u' alone: s = 2e-4 (sample SD of three); r of
    // -1e-4, +1e-4, -1e-4, +1e-4, -1e-4: mean -2e-5, squared deviations
    // 3 * 0.64e-8 + 2 * 1.44e-8 = 4.8e-8 over 4.
    const Judgement judgement = JudgeReadings({{-2e-4, 0, 0}, {0, 0, 0}, {2e-4, 0, 0}}, 1e-4);
    const double r = std::sqrt(4.8e-8 / 4);
    EXPECT_NEAR(judgement.repeatability.uv, r, 1e-12);
    EXPECT_NEAR(judgement.colours[0].uncertaintyUv, 2 * std::sqrt((4e-8 + r * r) / 3), 1e-12);
    EXPECT_NEAR(judgement.colours[0].deltaUv, 0, 1e-12);
}

}  // namespace
}  // namespace chromamatch
