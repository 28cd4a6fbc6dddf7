#include "experiment/StartPlacementCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace chromamatch {

namespace {

using Finding = StartPlacementCheck::Finding;

struct Step {
    enum Kind { Place, Keep, Move, Impossible } kind;
    int x = 0;
    int y = 0;
    Finding expected = Finding::Nothing;  // of a Move; of Impossible, FirstMiss means "true"
};

Step PlaceAt(int x, int y) { return {Step::Place, x, y}; }
Step KeepAt(int x, int y) { return {Step::Keep, x, y}; }
Step MoveTo(int x, int y, Finding expected = Finding::Nothing) { return {Step::Move, x, y, expected}; }
Step CannotPlace(bool first) { return {Step::Impossible, 0, 0, first ? Finding::FirstMiss : Finding::Nothing}; }

}  // namespace

TEST(StartPlacementCheck, JudgesEachStartByTheMotionAfterIt)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool reached;
    };
    const Case cases[] = {
        {"the server's echo of the warp, then a motion from the start",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(500, 300), MoveTo(503, 304)}, true},
        {"the motion continues from where the pointer was",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(500, 300), MoveTo(102, 101, Finding::FirstMiss)}, false},
        {"a second miss is not told again",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(102, 101, Finding::FirstMiss), PlaceAt(600, 400),
                MoveTo(104, 103)},
            false},
        {"a later start that is reached clears the mark",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(102, 101, Finding::FirstMiss), PlaceAt(600, 400),
                MoveTo(601, 399)},
            true},
        {"a click without motion keeps the last answer",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(102, 101, Finding::FirstMiss), PlaceAt(600, 400)}, false},
        {"placed onto where the pointer stood cannot be told apart",
            {MoveTo(500, 300), PlaceAt(500, 300), MoveTo(501, 301)}, true},
        {"the hidden motion follows the start, then the pointer returns to the compositor's",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(500, 300), MoveTo(503, 304),
                MoveTo(106, 108, Finding::FirstMiss)},
            false},
        {"the motion after the cursor shows continues from the start",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(503, 304), MoveTo(506, 308)}, true},
        {"a report that repeats the pixel decides nothing",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(503, 304), MoveTo(503, 304),
                MoveTo(106, 108, Finding::FirstMiss)},
            false},
        {"motions after the deciding one do not judge again",
            {MoveTo(100, 100), PlaceAt(500, 300), MoveTo(503, 304), MoveTo(505, 305), MoveTo(110, 100)}, true},
        {"kept on the plane while hidden, then continuing from the kept pixel",
            {MoveTo(600, 100), PlaceAt(260, 300), MoveTo(250, 300), KeepAt(256, 300), MoveTo(256, 300),
                MoveTo(254, 302), MoveTo(252, 304)},
            true},
        {"kept on the plane while hidden, then back where the compositor's pointer went",
            {MoveTo(600, 100), PlaceAt(260, 300), MoveTo(250, 300), KeepAt(256, 300), MoveTo(256, 300),
                MoveTo(254, 302), MoveTo(586, 104, Finding::FirstMiss)},
            false},
        {"the server's echo before the window is mapped is not the run's first report",
            {PlaceAt(500, 300), MoveTo(500, 300), MoveTo(10, 10, Finding::PlaceAgain), MoveTo(500, 300),
                MoveTo(503, 304)},
            true},
        {"the run's first report places again, then the start is reached",
            {PlaceAt(500, 300), MoveTo(10, 10, Finding::PlaceAgain), MoveTo(500, 300), MoveTo(502, 301)}, true},
        {"the run's first report places again, and that placement fails",
            {PlaceAt(500, 300), MoveTo(10, 10, Finding::PlaceAgain), MoveTo(12, 11, Finding::FirstMiss)}, false},
        {"no report at all: nothing confirms the start", {PlaceAt(500, 300)}, false},
        {"the run's first report places again, then a click without motion",
            {PlaceAt(500, 300), MoveTo(10, 10, Finding::PlaceAgain), MoveTo(500, 300)}, false},
        {"placement impossible: told once, every start marked",
            {PlaceAt(500, 300), CannotPlace(true), MoveTo(500, 300), PlaceAt(600, 400), CannotPlace(false)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlacementCheck check;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Place:
                check.Placed(step.x, step.y);
                break;
            case Step::Keep:
                check.Kept(step.x, step.y);
                break;
            case Step::Move:
                EXPECT_EQ(check.Moved(step.x, step.y), step.expected) << "at " << step.x << "," << step.y;
                break;
            case Step::Impossible:
                EXPECT_EQ(check.Impossible(), step.expected == Finding::FirstMiss);
                break;
            }
        }
        EXPECT_EQ(check.StartReached(), c.reached);
    }
}

TEST(StartPlacementCheck, PlacesAgainOntoTheStartItWasGiven)
{
    StartPlacementCheck check;
    check.Placed(640, 200);
    ASSERT_EQ(check.Moved(3, 4), Finding::PlaceAgain);
    EXPECT_EQ(check.TargetX(), 640);
    EXPECT_EQ(check.TargetY(), 200);
}

}  // namespace chromamatch
