#include "verify/ColourSet.h"

#include "verify/MatrixDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace chromamatch {
namespace {

constexpr UvY D65{0.1978, 0.4683, 13};

class StandardColourSetTest : public testing::Test {
protected:
    MatrixDisplay display;
    std::vector<TestColour> set = StandardColourSet(display, D65);

    const TestColour& Named(const std::string& name) const
    {
        for (const TestColour& colour : set)
            if (colour.name == name)
                return colour;
        ADD_FAILURE() << "no colour " << name;
        return set.front();
    }
};

// The white, three distances in six directions, two points beyond the edge
// and the full white; only the two meant outside are clipped.
TEST_F(StandardColourSetTest, EveryColourIsInsideTheGamutButTheTwoMeantOutside)
{
    std::map<std::string, ColourKind> expected{{"white", ColourKind::ReferenceWhite},
        {"dir000-1.30", ColourKind::Outside}, {"dir180-1.30", ColourKind::Outside},
        {"full-white", ColourKind::FullWhite}};
    for (const char* direction : {"000", "060", "120", "180", "240", "300"}) {
        for (const char* fraction : {"0.33", "0.67"})
            expected[std::string("dir") + direction + "-" + fraction] = ColourKind::Inside;
        expected[std::string("dir") + direction + "-0.95"] = ColourKind::NearEdge;
    }
    ASSERT_EQ(set.size(), expected.size());
    for (const auto& [name, kind] : expected) {
        SCOPED_TRACE(name);
        const TestColour& colour = Named(name);
        EXPECT_EQ(colour.kind, kind);
        EXPECT_EQ(colour.shown.clipped, kind == ColourKind::Outside);
        EXPECT_EQ(colour.shown.clipped, display.Convert(colour.request).clipped);
    }
}

// A near-edge point stands at 95 % of the way to the edge: one step of 1e-4
// past the edge it implies is clipped, one step short of it is not.
TEST_F(StandardColourSetTest, NearEdgePointsLieAtTheirFractionOfTheGamutsEdge)
{
    for (int degrees = 0; degrees < 360; degrees += 60) {
        SCOPED_TRACE(degrees);
        char name[16];
        std::snprintf(name, sizeof name, "dir%03d-0.95", degrees);
        const TestColour& colour = Named(name);
        const double edge = UvDistance(colour.target, D65) / 0.95;
        const double radians = degrees * std::numbers::pi / 180;
        const auto at = [&](double distance) {
            return XyYOfUvY({D65.u + distance * std::cos(radians), D65.v + distance * std::sin(radians), 13});
        };
        EXPECT_FALSE(display.Convert(at(edge - 1e-4)).clipped);
        EXPECT_TRUE(display.Convert(at(edge + 1e-4)).clipped);
    }
}

// An outside point is judged against what the display shows once clipped: a
// colour inside the gamut that gives the same RGB, short of the request.
TEST_F(StandardColourSetTest, OutsidePointsAreJudgedAgainstTheClippedColour)
{
    // A channel held at 0 that reads a rounding above it, on a display that
    // counts a clip only well outside, must not pass for a colour inside the
    // gamut (the search then stalls on the edge).
    MatrixDisplay roundingAtZero;
    roundingAtZero.heldLow = 1e-15;
    roundingAtZero.clipTolerance = 1e-2;
    const std::vector<TestColour> rounded = StandardColourSet(roundingAtZero, D65);
    using Run = std::pair<MatrixDisplay*, const std::vector<TestColour>*>;
    for (const auto& [display, colours] : {Run{&display, &set}, Run{&roundingAtZero, &rounded}})
        for (const char* name : {"dir000-1.30", "dir180-1.30"}) {
            SCOPED_TRACE(name);
            const auto found =
                std::find_if(colours->begin(), colours->end(), [&](const TestColour& c) { return c.name == name; });
            ASSERT_NE(found, colours->end());
            const TestColour& colour = *found;
            const ShownColour target = display->Convert(XyYOfUvY(colour.target));
            EXPECT_FALSE(target.clipped);
            EXPECT_NEAR(target.r, colour.shown.r, 1e-3);
            EXPECT_NEAR(target.g, colour.shown.g, 1e-3);
            EXPECT_NEAR(target.b, colour.shown.b, 1e-3);
            EXPECT_LT(UvDistance(colour.target, D65), UvDistance(UvYOfXyY(colour.request), D65));
        }
}

// The full white is RGB (1, 1, 1): the display's own white at its luminance.
TEST_F(StandardColourSetTest, FullWhiteIsTheDisplaysWhite)
{
    const TestColour& white = Named("full-white");
    const XyY expected = MatrixDisplay::ColourOf(1, 1, 1);
    EXPECT_NEAR(white.request.x, expected.x, 1e-4);
    EXPECT_NEAR(white.request.y, expected.y, 1e-4);
    EXPECT_DOUBLE_EQ(white.target.luminance, MatrixDisplay::White);
    EXPECT_NEAR(white.shown.r, 1, 1e-3);
    EXPECT_NEAR(white.shown.g, 1, 1e-3);
    EXPECT_NEAR(white.shown.b, 1, 1e-3);
}

}  // namespace
}  // namespace chromamatch
