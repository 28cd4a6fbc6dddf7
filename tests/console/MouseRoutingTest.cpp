#include "console/CursorPointerPlacer.h"

#include "ConsoleFixture.h"

#include <QWheelEvent>

namespace {

using Log = std::vector<std::string>;
using MouseRoutingTest = ConsoleFixture;

// Label 29, the value of whiteU, and an empty spot of the surface beside it.
constexpr int ValueLabel = 29;
const QPoint Surface(700, 600);
const QPoint OtherSurface(800, 650);

TEST_F(MouseRoutingTest, MovesOverTheSurfaceReachTrackingAndMovesOverALabelReachNothing)
{
    Move(Surface);
    Move(Over(ValueLabel));
    Move(Over(45));   // a slot marker, inside the plane
    Move(OtherSurface);
    EXPECT_EQ(events.log, (Log{MoveEntry(Surface), MoveEntry(OtherSurface)}));
}

TEST_F(MouseRoutingTest, APressOnALabelHoldsTheMouseUntilReleaseAndGivesNoClick)
{
    Press(Over(ValueLabel));
    Move(Surface);
    Move(OtherSurface);
    Release(OtherSurface);
    EXPECT_EQ(events.log, Log{});

    // Once released, the surface is live again.
    Move(Surface);
    EXPECT_EQ(events.log, Log{MoveEntry(Surface)});
}

TEST_F(MouseRoutingTest, APressOnTheSurfaceTracksAcrossLabelsAndReleasingOverOneIsOneClick)
{
    PointAt(Surface);
    Press(Surface);
    Move(OtherSurface);
    Move(Over(ValueLabel));
    Release(Over(ValueLabel));
    EXPECT_EQ(events.log, (Log{MoveEntry(OtherSurface), MoveEntry(Over(ValueLabel)), "Click"}));
}

TEST_F(MouseRoutingTest, ReleasingOutsideTheWindowGivesNoClick)
{
    Press(Surface);
    Release(QPoint(1030, 600));
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Click"), 0);
}

TEST_F(MouseRoutingTest, ADoubleClickRecordsOneSampleAndALaterPressAnother)
{
    DoubleClickAt(Surface);
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Click"), 1);

    ClickAt(OtherSurface);
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Click"), 2);
}

TEST_F(MouseRoutingTest, RightAndMiddleButtonsAndTheWheelDoNothing)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        ClickAt(Surface, button);
        DoubleClickAt(Surface, button);
    }
    QWheelEvent wheel(QPointF(Surface), QPointF(window.mapToGlobal(Surface)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Click"), 0);
    for (const std::string& entry : events.log)
        EXPECT_TRUE(entry.starts_with("Move")) << entry;
}

TEST_F(MouseRoutingTest, PlacingThePointerComesBackAsAMoveOnlyAfterTheHandlerHasReturned)
{
    CursorPointerPlacer placer(window);
    // From inside the click, as sampling does: place the pointer, then look
    // whether the move was handled before the click returns.
    std::vector<std::string> seenInsideClick;
    events.inside = [&](const std::string& entry) {
        if (entry == "Click") {
            placer.SetCursorPos(400, 500);
            seenInsideClick = events.log;
        }
    };
    PointAt(Surface);
    ClickAt(Surface);
    EXPECT_EQ(seenInsideClick, Log{"Click"});

    DeliverPendingEvents();
    EXPECT_EQ(events.log, (Log{"Click", "Move 400,500"}));
}

// Window pixels, as the window reports them, become screen pixels only here,
// so the core's numbers hold wherever a window manager puts the window.
TEST_F(MouseRoutingTest, ThePointerIsPlacedInWindowPixelsWhereverTheWindowStands)
{
    window.move(37, 19);
    DeliverPendingEvents();
    ASSERT_EQ(window.mapToGlobal(QPoint(0, 0)), QPoint(37, 19));
    CursorPointerPlacer(window).SetCursorPos(600, 300);
    EXPECT_EQ(QCursor::pos(), QPoint(637, 319));
}

}
