#include "StimulusTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace chromamatch {

using namespace stimulus_test;

namespace {

// Everything a call can change.
struct Snapshot {
    VsgxStatus status;
    std::vector<std::array<double, 3>> colours;
    std::vector<std::array<double, 3>> rgb;
    std::vector<int32_t> page0;
    std::vector<int32_t> page1;

    static Snapshot Take()
    {
        Snapshot s;
        s.status = Status();
        for (int i = 0; i < VSG_PALETTE_SIZE; ++i) {
            s.colours.push_back(PaletteColour(i));
            s.rgb.push_back(PaletteRgb(i));
        }
        for (int page : {0, 1}) {
            vsgSetDisplayPage(page);
            auto& pixels = page == 0 ? s.page0 : s.page1;
            for (int row = 0; row < s.status.height; row += 3)
                for (int column = 0; column < s.status.width; column += 3)
                    pixels.push_back(vsgxDisplayedPixel(column, row, nullptr) * 256 +
                        static_cast<int32_t>(DisplayedColour(column, row) & 0xff));
        }
        vsgSetDisplayPage(s.status.displayPage);
        return s;
    }
};

void ExpectSame(const Snapshot& a, const Snapshot& b)
{
    EXPECT_EQ(a.status.colourSpace, b.status.colourSpace);
    EXPECT_EQ(a.status.drawPage, b.status.drawPage);
    EXPECT_EQ(a.status.displayPage, b.status.displayPage);
    EXPECT_EQ(a.status.pen1, b.status.pen1);
    EXPECT_EQ(a.status.clipCount, b.status.clipCount);
    EXPECT_EQ(a.colours, b.colours);
    EXPECT_EQ(a.rgb, b.rgb);
    EXPECT_EQ(a.page0, b.page0);
    EXPECT_EQ(a.page1, b.page1);
}

class Arguments : public HeadlessLibrary {};

}  // namespace

TEST_F(Arguments, OutOfRangeCallsAreRefusedAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double fine[3] = {0.3, 0.3, 13};
    const double twoWithNan[6] = {0.3, 0.3, 13, 0.3, nan, 13};
    const double nanX[3] = {nan, 0.3, 13};
    const double zeroY[3] = {0.3, 0, 13};
    const double negativeY[3] = {0.3, 0.3, -1};
    const double infiniteY[3] = {0.3, 0.3, inf};

    struct Case {
        const char* name;
        std::function<int32_t()> call;
        int32_t result;
    };
    const Case cases[] = {
        {"palette index -1", [&] { return vsgPaletteSet(-1, 255, fine); }, VSG_ERR_ARGUMENT},
        {"palette index 256", [&] { return vsgPaletteSet(256, 255, fine); }, VSG_ERR_ARGUMENT},
        {"limit below the index", [&] { return vsgPaletteSet(5, 4, fine); }, VSG_ERR_ARGUMENT},
        {"limit 256", [&] { return vsgPaletteSet(5, 256, fine); }, VSG_ERR_ARGUMENT},
        {"set from a null address", [&] { return vsgPaletteSet(1, 255, nullptr); }, VSG_ERR_ARGUMENT},
        {"x not a number", [&] { return vsgPaletteSet(1, 255, nanX); }, VSG_ERR_COLOUR},
        {"y zero with light", [&] { return vsgPaletteSet(1, 255, zeroY); }, VSG_ERR_COLOUR},
        {"negative luminance", [&] { return vsgPaletteSet(1, 255, negativeY); }, VSG_ERR_COLOUR},
        {"infinite luminance", [&] { return vsgPaletteWrite(infiniteY, 1, 1); }, VSG_ERR_COLOUR},
        {"write count 0", [&] { return vsgPaletteWrite(fine, 1, 0); }, VSG_ERR_ARGUMENT},
        {"write count -1", [&] { return vsgPaletteWrite(fine, 1, -1); }, VSG_ERR_ARGUMENT},
        {"write first -1", [&] { return vsgPaletteWrite(fine, -1, 1); }, VSG_ERR_ARGUMENT},
        {"write past entry 255", [&] { return vsgPaletteWrite(fine, 255, 2); }, VSG_ERR_ARGUMENT},
        {"write of 255 colours from one", [&] { return vsgPaletteWrite(fine, 1, 256); }, VSG_ERR_ARGUMENT},
        {"write from a null address", [&] { return vsgPaletteWrite(nullptr, 1, 1); }, VSG_ERR_ARGUMENT},
        {"second of two colours bad", [&] { return vsgPaletteWrite(twoWithNan, 1, 2); }, VSG_ERR_COLOUR},
        {"pen -1", [] { return vsgSetPen1(-1); }, VSG_ERR_ARGUMENT},
        {"pen 256", [] { return vsgSetPen1(256); }, VSG_ERR_ARGUMENT},
        {"draw page palette size 255", [] { return vsgSetDrawPage(255, 0, 0); }, VSG_ERR_ARGUMENT},
        {"draw page 2", [] { return vsgSetDrawPage(256, 2, 0); }, VSG_ERR_ARGUMENT},
        {"draw page -1", [] { return vsgSetDrawPage(256, -1, 0); }, VSG_ERR_ARGUMENT},
        {"clear index 256", [] { return vsgSetDrawPage(256, 0, 256); }, VSG_ERR_ARGUMENT},
        {"display page 2", [] { return vsgSetDisplayPage(2); }, VSG_ERR_ARGUMENT},
        {"display page -1", [] { return vsgSetDisplayPage(-1); }, VSG_ERR_ARGUMENT},
        {"colour space 2", [] { return vsgSetColourSpace(2); }, VSG_ERR_ARGUMENT},
        {"colour space -1", [] { return vsgSetColourSpace(-1); }, VSG_ERR_ARGUMENT},
        {"oval at NaN", [=] { return vsgDrawOval(nan, 0, 10, 10); }, VSG_ERR_ARGUMENT},
        {"oval infinitely wide", [=] { return vsgDrawOval(0, 0, inf, 10); }, VSG_ERR_ARGUMENT},
        {"oval of negative height", [] { return vsgDrawOval(0, 0, 10, -10); }, VSG_ERR_ARGUMENT},
    };

    Open();
    ASSERT_EQ(vsgSetColourSpace(VSG_CS_CIE1931), 0);
    ASSERT_EQ(vsgSetDrawPage(256, 0, 0), 0);
    const double start[3] = {0.35, 0.33, 13};
    ASSERT_EQ(vsgPaletteWrite(start, 1, 1), 0);
    ASSERT_EQ(vsgSetPen1(1), 0);
    ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);
    ASSERT_EQ(vsgSetPen1(2), 0);
    const Snapshot before = Snapshot::Take();
    // The call log reads the colours of a call too: a refused count must not
    // make it read past them.
    vsgxLogCalls(1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
        ExpectSame(before, Snapshot::Take());
    }
}

}  // namespace chromamatch
