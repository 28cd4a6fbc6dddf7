#include "console/LabelLayout.h"

#include "ConsoleFixture.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace chromamatch {

namespace {

struct ExpectedLabel {
    int left;
    int top;
    std::string caption;
    int width;  // of the initial caption, as designed
};

constexpr int NoDesignedWidth = -1;

// The operator screen as designed, written out label by label: the point of
// this table is to hold the program's layout and font to it.
std::map<int, ExpectedLabel> DesignedScreen()
{
    std::map<int, ExpectedLabel> screen = {
        {1, {8, 16, "Label1", 32}},
        {2, {8, 40, "Szakszerű leállítás Alt+F4 billentyűkombinációval.", 232}},
        {7, {8, 56, "Beállítások közötti lépkedés a jobbra/balra gombokkal", 256}},
        {133, {8, 72, "Beállítások betöltése Enter, illetve mentésük Backspace-el", 276}},
        {20, {8, 88, "Mentés az 's' billentyű lenyomására a data.txt-be", 226}},
        {21, {8, 104, "Mintavétel balklikk segítségével. ", 157}},
        {22, {8, 122, "Az előre definiált fehér szín a +/-, illetve fel/le gombokkal állítható", 307}},
        {134, {8, 136, "A gamut elhagyása esetén hangjelzés jelzi a rossz irányt", 262}},
        {3, {16, 168, "u'", 8}},
        {4, {56, 168, "Label4", 32}},
        {5, {16, 192, "v'", 8}},
        {6, {56, 192, "Label6", 32}},
        {14, {16, 216, "x", 5}},
        {16, {56, 216, "Label16", 38}},
        {15, {16, 240, "y", 5}},
        {17, {56, 240, "Label17", 38}},
        {18, {16, 264, "Y", 7}},
        {19, {56, 264, "Label19", 38}},
        {8, {8, 288, "Count", 28}},
        {10, {56, 288, "Label10", 38}},
        {9, {8, 312, "Avg(u',v')", 44}},
        {12, {56, 312, "Label12", 38}},
        {11, {8, 336, "SD (u',v')", 43}},
        {13, {56, 336, "Label13", 38}},
        {23, {144, 174, "Label23", 38}},
        {24, {144, 199, "Label24", 38}},
        {35, {195, 174, "Label35", 38}},
        {36, {198, 200, "Label36", 38}},
        // Beyond the original 134: whether the monitor shows the pointer's colour.
        // It has no designed width to be held to.
        {135, {198, 226, "Label135", NoDesignedWidth}},
        {25, {150, 259, "Előre definiált fehér", 90}},
        {32, {144, 278, "O", 8}},
        {26, {157, 278, "u'", 8}},
        {29, {183, 278, "Label29", 38}},
        {33, {144, 304, "O", 8}},
        {27, {157, 304, "v'", 8}},
        {30, {183, 304, "Label30", 38}},
        {34, {144, 330, "O", 8}},
        {28, {157, 330, "R", 8}},
        {31, {183, 330, "Label31", 38}},
    };
    // Slot: its marker, caption and content label, the marker's left, the row's
    // top and the content label's top.
    struct Slot {
        int slot, marker, caption, content, markerLeft, top, contentTop;
    };
    const Slot slotRows[] = {
        {1, 45, 37, 53, 295, 169, 169},
        {2, 46, 38, 54, 295, 185, 185},
        {3, 47, 39, 55, 295, 200, 200},
        {4, 48, 40, 56, 295, 217, 217},
        {5, 49, 41, 57, 295, 233, 233},
        {6, 50, 42, 58, 295, 248, 248},
        {7, 51, 43, 59, 295, 265, 265},
        {8, 52, 44, 60, 295, 281, 282},
        {9, 69, 61, 77, 295, 299, 299},
        {10, 70, 62, 78, 295, 315, 315},
        {11, 71, 63, 79, 295, 330, 330},
        {12, 72, 64, 80, 295, 347, 347},
        {13, 73, 65, 81, 295, 363, 363},
        {14, 74, 66, 82, 295, 378, 378},
        {15, 75, 67, 83, 295, 395, 395},
        {16, 76, 68, 84, 295, 411, 412},
        {17, 93, 85, 101, 529, 169, 169},
        {18, 94, 86, 102, 529, 185, 185},
        {19, 95, 87, 103, 529, 200, 200},
        {20, 96, 88, 104, 529, 217, 217},
        {21, 97, 89, 105, 529, 233, 233},
        {22, 98, 90, 106, 529, 248, 248},
        {23, 99, 91, 107, 529, 265, 265},
        {24, 100, 92, 108, 529, 281, 282},
        {25, 117, 109, 125, 529, 299, 299},
        {26, 118, 110, 126, 529, 315, 315},
        {27, 119, 111, 127, 529, 330, 330},
        {28, 120, 112, 128, 529, 347, 347},
        {29, 121, 113, 129, 529, 363, 363},
        {30, 122, 114, 130, 529, 378, 378},
        {31, 123, 115, 131, 529, 395, 395},
        {32, 124, 116, 132, 529, 411, 412},
    };
    for (const Slot& s : slotRows) {
        screen[s.marker] = {s.markerLeft, s.top, "O", 8};
        screen[s.caption] = {s.markerLeft + 16, s.top, std::to_string(s.slot) + ". Beállítás", s.slot <= 9 ? 52 : 58};
        screen[s.content] = {s.markerLeft + 81, s.contentTop, "üres", 20};
    }
    return screen;
}

using LabelScreenTest = ConsoleFixture;

TEST_F(LabelScreenTest, EveryLabelHasItsDesignedNamePlaceAndCaption)
{
    const std::map<int, ExpectedLabel> designed = DesignedScreen();
    ASSERT_EQ(designed.size(), 135u);

    const QList<OperatorLabel*> children = window.findChildren<OperatorLabel*>();
    EXPECT_EQ(children.size(), 135);
    for (const auto& [number, expected] : designed) {
        SCOPED_TRACE("Label" + std::to_string(number));
        auto* label = window.findChild<OperatorLabel*>(QStringLiteral("Label%1").arg(number));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label, &window.Label(number));
        EXPECT_EQ(label->pos(), QPoint(expected.left, expected.top));
        EXPECT_EQ(label->text().toStdString(), expected.caption);
        EXPECT_EQ(label->height(), 13);
        EXPECT_EQ(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
        EXPECT_EQ(label->font(), window.font());
    }
}

TEST_F(LabelScreenTest, NoTwoLabelsOverlapWithTheirInitialCaptions)
{
    for (int a = 1; a <= LabelCount; ++a)
        for (int b = a + 1; b <= LabelCount; ++b) {
            const QRect boxA = window.Label(a).geometry();
            const QRect boxB = window.Label(b).geometry();
            EXPECT_FALSE(boxA.intersects(boxB))
                << "Label" << a << " " << boxA.x() << "," << boxA.y() << " " << boxA.width() << "x" << boxA.height()
                << " overlaps Label" << b << " " << boxB.x() << "," << boxB.y() << " " << boxB.width() << "x"
                << boxB.height();
        }
}

TEST_F(LabelScreenTest, TheFontHasTheHungarianLettersAndFitsThe13PixelLabels)
{
    // The family asked for is the one drawn, not a fallback with other
    // widths, so the width and overlap tests hold for the screen as shown.
    EXPECT_EQ(QFontInfo(window.font()).family(), window.font().family());
    const QFontMetrics metrics(window.font());
    for (const char* letters : {"ő", "ű", "Ő", "Ű", "á", "é"})
        EXPECT_TRUE(metrics.inFontUcs4(QString::fromUtf8(letters).toUcs4().front())) << letters;
    EXPECT_LE(metrics.height(), 13);
}

// Labels take the mouse over their whole box, so a box wider than designed
// swallows pointer moves and clicks over the plane that the design leaves
// live. Narrower is harmless; wider by more than 2 pixels fails.
TEST_F(LabelScreenTest, InitialCaptionsAreNoWiderThanDesignedByMoreThanTwoPixels)
{
    constexpr int Tolerance = 2;
    int widest = std::numeric_limits<int>::min();
    int narrowest = std::numeric_limits<int>::max();
    int widestLabel = 0;
    double absoluteSum = 0;
    const std::map<int, ExpectedLabel> designed = DesignedScreen();
    int measured = 0;
    for (const auto& [number, expected] : designed) {
        if (expected.width == NoDesignedWidth)
            continue;
        ++measured;
        const int difference = window.Label(number).width() - expected.width;
        EXPECT_LE(difference, Tolerance) << "Label" << number << " \"" << expected.caption << "\" is "
                                         << window.Label(number).width() << " pixels wide, designed " << expected.width;
        if (difference > widest) {
            widest = difference;
            widestLabel = number;
        }
        narrowest = std::min(narrowest, difference);
        absoluteSum += std::abs(difference);
    }
    const double mean = absoluteSum / static_cast<double>(measured);
    std::printf(
        "Label widths against the design: largest difference %+d (Label%d), smallest %+d, mean |difference| "
        "%.2f pixels\n",
        widest, widestLabel, narrowest, mean);
    RecordProperty("LargestWidthDifference", widest);
    RecordProperty("MeanAbsoluteWidthDifference", std::to_string(mean));
}

TEST_F(LabelScreenTest, SettingATextResizesTheBoxToTheRightOnlyAndMovesTheDeadZone)
{
    OperatorLabel& label = window.Label(1);
    const QRect before = label.geometry();
    const QPoint pastOldEnd(before.right() + 20, before.center().y());
    Move(pastOldEnd);
    ASSERT_EQ(events.log, std::vector<std::string>{MoveEntry(pastOldEnd)});

    label.SetText(QStringLiteral("Cursor Position: X=-1, Y=767"));
    EXPECT_EQ(label.pos(), before.topLeft());
    EXPECT_EQ(label.height(), 13);
    EXPECT_GT(label.width(), before.width());
    // The very next move over the grown box goes to the label.
    events.log.clear();
    Move(pastOldEnd + QPoint(1, 0));
    EXPECT_TRUE(events.log.empty());

    label.SetText(QStringLiteral("X"));
    EXPECT_EQ(label.pos(), before.topLeft());
    EXPECT_LT(label.width(), before.width());
    Move(pastOldEnd);
    EXPECT_EQ(events.log, std::vector<std::string>{MoveEntry(pastOldEnd)});
}

}  // namespace

}  // namespace chromamatch
