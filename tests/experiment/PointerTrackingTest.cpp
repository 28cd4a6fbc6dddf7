/*
 * Drives TrackPointer with screen positions through the shared ExperimentTest fixture and checks
 * what one pointer move leaves behind: the ordered log of labels, stimulus and beeps, the cursor
 * clamp, and the pointer record in state. Each case clears the fake log first, so the expected
 * lists hold exactly one move's entries. Screen X maps to plane column X minus 256 and screen Y to
 * plane row 767 minus Y, and u and v are that plane pixel divided by 1180. The gamut test decides
 * the beeps, while the InMonitor label and flag follow the stimulus fake alone.
 */
#include "experiment/PointerTracking.h"

#include "chromaticity/Plane.h"
#include "experiment/ExperimentFixture.h"

#include <gmock/gmock.h>

namespace chromamatch {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

using PointerTracking = ExperimentTest;

TEST_F(PointerTracking, MovesInAndOutOfTheGamutInOrder)
{
    // Screen coordinates of the move, the monitor's answer for the shown colour, and the full log
    // the move must leave, in order.
    struct Case {
        const char* name;
        int X, Y;
        bool shownExactly;  // what the stimulus monitor says of the colour
        std::vector<std::string> events;
    };
    // Worked mapping: screen (556, 267) is plane (556 − 256, 767 − 267) = (300, 500), the X and Y
    // that Label1 shows; screen Y 382 gives plane row 385, which is below the gamut in column 300.
    const Case cases[] = {
        {"inside the gamut is silent", 556, 267, true,
            {"Label1 Cursor Position: X=300, Y=500", "Label19 13.0000", "ShowStimulusColour", "Label35 InGamut 1",
                "Label36 InCircle 0", "Label135 InMonitor 1"}},
        {"on the start-up white, inside the circle", 539, 224, true,
            {"Label1 Cursor Position: X=283, Y=543", "Label19 13.0000", "ShowStimulusColour", "Label35 InGamut 1",
                "Label36 InCircle 1", "Label135 InMonitor 1"}},
        {"just below the gamut in column 300 beeps last", 556, 382, false,
            {"Label1 Cursor Position: X=300, Y=385", "Label19 13.0000", "ShowStimulusColour", "Label35 InGamut 0",
                "Label36 InCircle 0", "Label135 InMonitor 0", "Beep 1500/10", "Beep 2121/10"}},
        {"in the gamut but clipped by the monitor is silent", 556, 267, false,
            {"Label1 Cursor Position: X=300, Y=500", "Label19 13.0000", "ShowStimulusColour", "Label35 InGamut 1",
                "Label36 InCircle 0", "Label135 InMonitor 0"}},
        {"outside the gamut but shown exactly still beeps", 556, 382, true,
            {"Label1 Cursor Position: X=300, Y=385", "Label19 13.0000", "ShowStimulusColour", "Label35 InGamut 0",
                "Label36 InCircle 0", "Label135 InMonitor 1", "Beep 1500/10", "Beep 2121/10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.log.Clear();
        // Set before the move, since the InMonitor label and the pointer's inMonitor flag are
        // taken from this answer, not from the gamut test.
        fake.stimulus.showsExactly = c.shownExactly;
        TrackPointer(state, world, c.X, c.Y);
        EXPECT_THAT(Log(), ElementsAreArray(c.events));
        EXPECT_EQ(state.Pointer().inMonitor, c.shownExactly);
    }
}

TEST_F(PointerTracking, KeepsThePointerOnThePlaneAndTakesTheKeptPosition)
{
    struct Case {
        const char* name;
        int X, Y;
        const char* clamp;  // nullptr: no SetCursorPos
        int planeX, planeY;
    };
    // Screens of 1920 by 1080 and more reach past the plane's last column and
    // its last row; every such move must map onto the plane's edge.
    const Case cases[] = {
        {"left of the plane", 255, 300, "SetCursorPos 256,300", 0, 467},
        {"first plane column", 256, 300, nullptr, 0, 467},
        {"last plane column", 1023, 300, nullptr, 767, 467},
        {"right of the plane on a wider screen", 1024, 300, "SetCursorPos 1023,300", 767, 467},
        {"top row", 600, 0, nullptr, 344, 767},
        {"bottom row", 600, 767, nullptr, 344, 0},
        {"below the plane on a taller screen", 600, 800, "SetCursorPos 600,767", 344, 0},
        {"bottom-right corner of a 1920x1080 screen", 1919, 1079, "SetCursorPos 1023,767", 767, 0},
        {"left of the plane and below it", 10, 1079, "SetCursorPos 256,767", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.log.Clear();
        TrackPointer(state, world, c.X, c.Y);

        const std::vector<std::string> log = Log();
        const std::string position =
            "Label1 Cursor Position: X=" + std::to_string(c.planeX) + ", Y=" + std::to_string(c.planeY);
        // A clamped move first puts the cursor back with SetCursorPos and only then reports the
        // kept position, so Label1 shows the clamped plane pixel, never the raw one.
        if (c.clamp) {
            ASSERT_GE(log.size(), 2u);
            EXPECT_EQ(log[0], c.clamp);
            EXPECT_EQ(log[1], position);
        } else {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log[0], position);
            EXPECT_THAT(fake.log.Only("SetCursorPos"), IsEmpty());
        }
        EXPECT_EQ(state.Pointer().planeX, c.planeX);
        EXPECT_EQ(state.Pointer().planeY, c.planeY);
        // u and v are the kept plane pixel over 1180, e.g. column 344 gives 344/1180; exact
        // equality holds because the expected value is the same division.
        EXPECT_EQ(state.Pointer().u, c.planeX / 1180.0);
        EXPECT_EQ(state.Pointer().v, c.planeY / 1180.0);
        // None of these lies in the gamut, which is well inside the plane.
        EXPECT_THAT(fake.log.Only("Beep"), ElementsAre("Beep 1500/10", "Beep 2121/10"));
    }
}

TEST_F(PointerTracking, SendsThePointerColourItselfWithTheFlooredChromaticity)
{
    struct Case {
        const char* name;
        int X, Y;
        double x, y;
    };
    // Worked case: screen X 255 is kept at column 0, so u = 0 and x is raised to the floor 0.0001;
    // screen Y 300 is row 767 − 300 = 467, whose y is left as computed.
    const Case cases[] = {
        {"left of the plane is kept at its first column, x floored", 255, 300, 0.0001,
            ChromaticityToXy(0, 467 / 1180.0).y},
        {"bottom-left corner floors both", 256, 767, 0.0001, 0.0001},
        {"start-up white", 539, 224, ChromaticityToXy(283 / 1180.0, 543 / 1180.0).x,
            ChromaticityToXy(283 / 1180.0, 543 / 1180.0).y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.stimulus.shown.clear();
        TrackPointer(state, world, c.X, c.Y);

        // The stimulus must be handed the pointer's own colour object in state, and that object
        // must hold the floored values as well.
        EXPECT_EQ(fake.stimulus.shownAddress, &state.Pointer().colour);
        ASSERT_EQ(fake.stimulus.shown.size(), 1u);
        EXPECT_EQ(fake.stimulus.shown[0].x, c.x);
        EXPECT_EQ(fake.stimulus.shown[0].y, c.y);
        // The luminance sent is 13, the same value Label19 shows as 13.0000.
        EXPECT_EQ(fake.stimulus.shown[0].luminance, 13.0);
        EXPECT_EQ(state.Pointer().colour.x, c.x);
        EXPECT_EQ(state.Pointer().colour.y, c.y);
    }
}

TEST_F(PointerTracking, CircleTestIsStrict)
{
    // The white on pixel (300, 500) and R exactly the u' distance to the
    // pixel three columns to the right: that pixel lies on the circle.
    const UvChromaticity centre = PlaneToChromaticity(300, 500);
    // R = u'(303) − u'(300) = 3/1180, so column 303 lies at distance exactly R from the centre.
    const UvChromaticity onCircle = PlaneToChromaticity(303, 500);
    state.white = {centre.u, centre.v, onCircle.u - centre.u};

    struct Case {
        const char* name;
        int planeX;
        const char* text;
    };
    // Column 303, at distance exactly R, is reported outside: the circle test is distance strictly
    // less than R.
    const Case cases[] = {
        {"centre", 300, "Label36 InCircle 1"},
        {"inside", 302, "Label36 InCircle 1"},
        {"exactly on the circle", 303, "Label36 InCircle 0"},
        {"outside", 304, "Label36 InCircle 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.log.Clear();
        // PlaneToScreenX and PlaneToScreenY undo the screen-to-plane mapping, so each move lands
        // on the case's exact plane pixel in row 500.
        TrackPointer(state, world, PlaneToScreenX(c.planeX), PlaneToScreenY(500));
        EXPECT_THAT(fake.log.Only("Label36"), ElementsAre(c.text));
    }
}

TEST_F(PointerTracking, UsesTheRegionalDecimalSeparator)
{
    // The separator is read at the move itself, so the luminance label becomes 13,0000.
    fake.regional.settings.decimalSymbol = ",";
    TrackPointer(state, world, 556, 267);
    EXPECT_EQ(fake.labels.Text(19), "13,0000");
}

}  // namespace chromamatch
