#include "console/CursorPointerPlacer.h"

#include "ConsoleFixture.h"

#include <QWheelEvent>

namespace chromamatch {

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
    Move(Over(45));  // a slot marker, inside the plane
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

TEST_F(MouseRoutingTest, LabelsThatLetThePointerThroughGiveTheirMovesAndClicksToThePlane)
{
    window.SetLabelsTakePointer(false);
    PointAt(Surface);
    Move(Over(ValueLabel));
    Move(Over(45));  // a slot marker, inside the plane: no dead zone
    Press(Over(45));
    Release(Over(45));
    EXPECT_EQ(events.log, (Log{MoveEntry(Over(ValueLabel)), MoveEntry(Over(45)), "Click"}));
}

// Where a press or a move happens: the empty surface or the value label.
enum class Place { Surface, Label };

const char* ButtonName(Qt::MouseButton button)
{
    return button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
}

// Only a left press on the surface keeps the moves over a label tracked;
// only a left press on a label stops the moves over the surface. The right
// and middle buttons change nothing, wherever they went down.
TEST_F(MouseRoutingTest, WhichButtonWasPressedWhereDecidesWhetherAMoveIsTracked)
{
    struct Case {
        Qt::MouseButton held;
        Place pressedOn;
        Place movedOver;
        bool tracked;
    };
    const Case cases[] = {
        {Qt::LeftButton, Place::Surface, Place::Surface, true},
        {Qt::LeftButton, Place::Surface, Place::Label, true},
        {Qt::LeftButton, Place::Label, Place::Surface, false},
        {Qt::LeftButton, Place::Label, Place::Label, false},
        {Qt::RightButton, Place::Surface, Place::Surface, true},
        {Qt::RightButton, Place::Surface, Place::Label, false},
        {Qt::RightButton, Place::Label, Place::Surface, true},
        {Qt::RightButton, Place::Label, Place::Label, false},
        {Qt::MiddleButton, Place::Surface, Place::Surface, true},
        {Qt::MiddleButton, Place::Surface, Place::Label, false},
        {Qt::MiddleButton, Place::Label, Place::Surface, true},
        {Qt::MiddleButton, Place::Label, Place::Label, false},
    };
    auto at = [&](Place place, int variant) {
        return place == Place::Surface ? (variant == 0 ? Surface : OtherSurface)
                                       : Over(ValueLabel) + QPoint(variant, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << ButtonName(c.held) << " pressed on " << (c.pressedOn == Place::Surface ? "surface" : "label")
            << ", moved over " << (c.movedOver == Place::Surface ? "surface" : "label"));
        const QPoint pressAt = at(c.pressedOn, 0);
        const QPoint moveTo = at(c.movedOver, 1);
        PointAt(pressAt);
        Press(pressAt, c.held);
        events.log.clear();
        Move(moveTo);
        EXPECT_EQ(events.log, c.tracked ? Log{MoveEntry(moveTo)} : Log{});

        // The release ends every hold: the surface is live again, a label dead.
        Release(moveTo, c.held);
        events.log.clear();
        Move(Over(ValueLabel));
        Move(Surface + QPoint(3, 3));
        EXPECT_EQ(events.log, Log{MoveEntry(Surface + QPoint(3, 3))});
    }
}

// A left click over a label records nothing, whatever other button is held
// and wherever it went down; a left click on the surface records one.
TEST_F(MouseRoutingTest, OnlyALeftPressAndReleaseOnTheSurfaceIsAClickWhateverElseIsHeld)
{
    struct Case {
        const char* name;
        Qt::MouseButton held;  // Qt::NoButton: nothing else held
        Place heldFrom;
        Place clickedOn;
        int clicks;
    };
    const Case cases[] = {
        {"left click on a label", Qt::NoButton, Place::Surface, Place::Label, 0},
        {"left click on the surface", Qt::NoButton, Place::Surface, Place::Surface, 1},
        {"right held from the surface, left click on a label", Qt::RightButton, Place::Surface, Place::Label, 0},
        {"middle held from the surface, left click on a label", Qt::MiddleButton, Place::Surface, Place::Label, 0},
        {"right held from a label, left click on the surface", Qt::RightButton, Place::Label, Place::Surface, 1},
        {"middle held from a label, left click on the surface", Qt::MiddleButton, Place::Label, Place::Surface, 1},
        {"right held from the surface, left click on the surface", Qt::RightButton, Place::Surface, Place::Surface, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint heldAt = c.heldFrom == Place::Surface ? OtherSurface : Over(ValueLabel);
        const QPoint clickAt = c.clickedOn == Place::Surface ? Surface : Over(ValueLabel) + QPoint(2, 0);
        PointAt(heldAt);
        if (c.held != Qt::NoButton)
            Press(heldAt, c.held);
        Move(clickAt);
        events.log.clear();
        Press(clickAt);
        Release(clickAt);
        EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Click"), c.clicks);
        if (c.held != Qt::NoButton)
            Release(clickAt, c.held);
        EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "Click"), c.clicks)
            << "the other button's release gives no click";
    }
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
    QWheelEvent wheel(QPointF(Surface), QPointF(window.mapToGlobal(Surface)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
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

}  // namespace

}  // namespace chromamatch
