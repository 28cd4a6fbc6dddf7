#include "report/PopulationStatistics.h"

#include "chromaticity/Plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace chromamatch {

namespace {

TEST(PopulationStatistics, MeanAndPopulationDeviation)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        double mean, sd;
        double tolerance;
    };
    const Case cases[] = {
        {"no values give zeros", {}, 0.0, 0.0, 0.0},
        {"one value is its own mean, without spread", {543.0 / 1180}, 543.0 / 1180, 0.0, 0.0},
        // The sample form, divided by 2, would give 0.1.
        {"divided by the count", {0.2, 0.3, 0.4}, 0.3, 0.1 * std::sqrt(2.0 / 3), 1e-17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeanAndDeviation result = PopulationStatistics(c.values);
        EXPECT_NEAR(result.mean, c.mean, c.tolerance);
        EXPECT_NEAR(result.sd, c.sd, c.tolerance);
    }
}

// Of two values the population SD is half their distance. For chromaticities
// of the plane that difference is exact in doubles (Sterbenz: the two lie
// within a factor of two of each other), and so is halving it, so the
// correctly rounded SD is known exactly. Double sums and squares miss it
// for 38 of these pairs, v' rows 543 and 650 among them.
TEST(PopulationStatistics, TwoChromaticitiesOfTheGamutRowsGiveHalfTheirDistanceExactly)
{
    int wrong = 0;
    for (int first = 379; first <= 659; ++first)
        for (int second = 379; second <= 659; ++second) {
            const double a = PlaneToChromaticity(0, first).v;
            const double b = PlaneToChromaticity(0, second).v;
            const double values[] = {a, b};
            if (PopulationStatistics(values).sd != std::fabs(a - b) / 2 && ++wrong <= 5)
                ADD_FAILURE() << "rows " << first << " and " << second;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

}  // namespace chromamatch
