#include "console/WindowPlacement.h"

#include <gtest/gtest.h>

namespace chromamatch {

namespace {

const QRect ControlArea(0, 0, 1024, 768);
const QRect StimulusArea(1024, 0, 1920, 1080);

WindowSite On(const char* screen, QRect screenArea, QRect window) { return {screen, screenArea, window}; }

PlacementInput TwoScreens(WindowSite control, WindowSite stimulus, int moves = 0)
{
    return {"DP-1", std::move(control), std::move(stimulus), "HDMI-1", false, moves};
}

}  // namespace

TEST(JudgePlacement, MovesAStimulusWindowFoundElsewhereOnceAndThenReportsIt)
{
    const WindowSite controlRight = On("DP-1", ControlArea, ControlArea);
    const WindowSite stimulusRight = On("HDMI-1", StimulusArea, StimulusArea);
    // Both on the output that had the focus, as a compositor put them.
    const WindowSite stimulusOnControl = On("DP-1", ControlArea, ControlArea);
    const WindowSite controlOnStimulus = On("HDMI-1", StimulusArea, StimulusArea);
    const WindowSite stimulusNotFull = On("HDMI-1", StimulusArea, QRect(1024, 0, 800, 600));
    const WindowSite offEveryScreen = On("", QRect(), QRect(5000, 0, 1920, 1080));
    const WindowSite previewInCorner = On("DP-1", ControlArea, QRect(0, 512, 256, 256));
    struct Case {
        const char* name;
        PlacementInput input;
        PlacementStep step;
        bool controlRight;
        bool stimulusRight;
        bool stimulusFullScreen;
    };
    const Case cases[] = {
        {"each full screen on its own screen", TwoScreens(controlRight, stimulusRight), PlacementStep::Done, true, true,
            true},
        {"stimulus on the control screen", TwoScreens(controlRight, stimulusOnControl), PlacementStep::MoveStimulus,
            true, false, true},
        {"stimulus still there after its move", TwoScreens(controlRight, stimulusOnControl, 1), PlacementStep::Report,
            true, false, true},
        {"stimulus not full screen", TwoScreens(controlRight, stimulusNotFull), PlacementStep::MoveStimulus, true,
            false, false},
        {"stimulus on no screen", TwoScreens(controlRight, offEveryScreen), PlacementStep::MoveStimulus, true, false,
            false},
        {"stimulus right after its move", TwoScreens(controlRight, stimulusRight, 1), PlacementStep::Done, true, true,
            true},
        // Nothing moves the control window: it is reported at once.
        {"control window on the stimulus screen", TwoScreens(controlOnStimulus, stimulusRight), PlacementStep::Report,
            false, true, true},
        {"control window not full screen", TwoScreens(On("DP-1", ControlArea, QRect(0, 0, 800, 600)), stimulusRight),
            PlacementStep::Report, false, true, true},
        {"no second screen: the preview in its corner", {"DP-1", controlRight, previewInCorner, "DP-1", true, 0},
            PlacementStep::Done, true, true, false},
        {"no second screen: the preview on no screen", {"DP-1", controlRight, offEveryScreen, "DP-1", true, 0},
            PlacementStep::MoveStimulus, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlacementVerdict verdict = JudgePlacement(c.input);
        EXPECT_EQ(verdict.step, c.step);
        EXPECT_EQ(verdict.control.right, c.controlRight);
        ASSERT_TRUE(verdict.stimulus.has_value());
        EXPECT_EQ(verdict.stimulus->right, c.stimulusRight);
        EXPECT_EQ(verdict.stimulus->fullScreen, c.stimulusFullScreen);
        EXPECT_EQ(verdict.stimulus->screenName, c.input.stimulus->screenName);
        EXPECT_EQ(PlacementMessage(verdict).isEmpty(), c.step != PlacementStep::Report);
    }
}

TEST(JudgePlacement, InMemoryOnlyTheControlWindowIsJudged)
{
    PlacementInput input{"DP-1", On("DP-1", ControlArea, ControlArea), std::nullopt, "", false, 0};
    PlacementVerdict verdict = JudgePlacement(input);
    EXPECT_EQ(verdict.step, PlacementStep::Done);
    EXPECT_FALSE(verdict.stimulus.has_value());
    EXPECT_FALSE(RecordedPlacement(verdict, 0).stimulus.has_value());

    input.control = On("HDMI-1", StimulusArea, StimulusArea);
    verdict = JudgePlacement(input);
    EXPECT_EQ(verdict.step, PlacementStep::Report);
}

TEST(PlacementMessage, SaysWhereTheStimulusWindowIsAndWhereItBelongs)
{
    const PlacementVerdict verdict =
        JudgePlacement(TwoScreens(On("HDMI-1", StimulusArea, StimulusArea), On("DP-1", ControlArea, ControlArea), 1));
    EXPECT_EQ(PlacementMessage(verdict),
        QStringLiteral("The stimulus window is on \"DP-1\", not on \"HDMI-1\", and moving it did not help. This "
                       "window is on \"HDMI-1\", not on \"DP-1\". The observer may not see the stimulus where it "
                       "belongs: log in to an X11 session, or have the compositor put each window on its own "
                       "output."));
    const WindowPlacementFacts recorded = RecordedPlacement(verdict, 1);
    ASSERT_TRUE(recorded.stimulus.has_value());
    EXPECT_EQ(recorded.stimulus->screen, "DP-1");
    EXPECT_EQ(recorded.stimulus->intendedScreen, "HDMI-1");
    EXPECT_TRUE(recorded.stimulus->fullScreen);
    EXPECT_FALSE(recorded.stimulus->asMeant);
    EXPECT_EQ(recorded.stimulusMoves, 1);
}

}  // namespace chromamatch
