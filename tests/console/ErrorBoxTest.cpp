#include "ConsoleFixture.h"

namespace {

using Log = std::vector<std::string>;

TEST(ErrorBoxTextTest, AFullStopFollowsTheMessageUnlessItEndsInOneOrInACharacterSortingBefore)
{
    const struct {
        const char* message;
        const char* text;
    } cases[] = {
        {"File access denied", "File access denied."},
        {"I/O error 1784", "I/O error 1784."},
        {"Already stopped.", "Already stopped."},
        {"", ""},
        {"Ends in a blank ", "Ends in a blank "},
        {"Ends in a comma,", "Ends in a comma,"},
        {"Ends in a hyphen-", "Ends in a hyphen-"},
        {"Ends in a slash/", "Ends in a slash/."},   // '/' sorts after '.'
        {"Nincs több hely: ű", "Nincs több hely: ű."},   // UTF-8 bytes sort after ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.text);
    }
}

using ErrorEdgeTest = ConsoleFixture;

// Each event's failure is shown once, and the window goes on taking events.
TEST_F(ErrorEdgeTest, AnErrorEscapingAnyEventIsShownAndTheProgramGoesOn)
{
    const struct {
        const char* name;
        const char* failPrefix;
        std::function<void(ConsoleWindow&)> act;
    } cases[] = {
        {"move", "Move", [](ConsoleWindow& w) { QTest::mouseMove(w.windowHandle(), QPoint(700, 600)); }},
        {"click", "Click", [](ConsoleWindow& w) { QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(700, 600)); }},
        {"key", "Key", [](ConsoleWindow& w) { QTest::keyClick(&w, Qt::Key_F4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.failPrefix.clear();
        Move(QPoint(650, 550));
        presenter.shown.clear();
        events.failPrefix = c.failPrefix;
        c.act(window);
        EXPECT_EQ(presenter.shown, Log{"File access denied."});
        EXPECT_TRUE(window.isVisible());

        events.failPrefix.clear();
        events.log.clear();
        QTest::keyClick(&window, Qt::Key_Down);
        EXPECT_EQ(events.log, Log{"Key 40/0"});
    }
}

}
