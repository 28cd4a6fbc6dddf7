#include "StimulusTestSupport.h"
#include "fakes/TemporaryDirectory.h"

#include <QImage>

#include <filesystem>

namespace chromamatch {

using namespace stimulus_test;

namespace {

constexpr int Pen = 7;

class Drawing : public HeadlessLibrary {
protected:
    void SetUp() override
    {
        HeadlessLibrary::SetUp();
        Open();
        ASSERT_EQ(vsgSetDrawPage(256, 0, 0), 0);
        ASSERT_EQ(vsgSetPen1(Pen), 0);
    }
};

}  // namespace

TEST_F(Drawing, OvalFillsThePixelsWhoseCentreLiesInsideItClippedToThePage)
{
    // The headless page is 1024 by 768: pixel (column, row) has its centre at
    // (column + 0.5 - 512, 384 - row - 0.5) from the page centre, y up.
    struct Case {
        const char* name;
        double x, y, width, height;
        int column, row;
        int index;
    };
    const Case cases[] = {
        {"disc centre", 0, 0, 935, 935, 512, 384, Pen},
        {"disc clipped at the top row", 0, 0, 935, 935, 512, 0, Pen},
        {"disc clipped at the bottom row", 0, 0, 935, 935, 512, 767, Pen},
        {"top-left corner outside the disc", 0, 0, 935, 935, 0, 0, 0},
        {"bottom-right corner outside the disc", 0, 0, 935, 935, 1023, 767, 0},
        {"first column inside, centre 466.5 left", 0, 0, 935, 935, 45, 383, Pen},
        {"column whose centre is 467.5 left is outside", 0, 0, 935, 935, 44, 383, 0},
        {"last column inside, centre 466.5 right", 0, 0, 935, 935, 978, 383, Pen},
        {"column whose centre is 467.5 right is outside", 0, 0, 935, 935, 979, 383, 0},
        {"y is up: a disc 300 above the centre", 0, 300, 20, 20, 512, 84, Pen},
        {"y is up: nothing 300 below the centre", 0, 300, 20, 20, 512, 684, 0},
        {"x is right", 300, 0, 20, 20, 812, 383, Pen},
        {"ellipse is wider than high: side inside", 0, 0, 200, 20, 600, 383, Pen},
        {"ellipse is wider than high: above outside", 0, 0, 200, 20, 512, 360, 0},
        {"entirely off the page draws nothing", 5000, 0, 10, 10, 1023, 383, 0},
        {"zero width draws nothing", 0, 0, 0, 100, 512, 384, 0},
        {"a huge oval covers the page", 0, 0, 1e300, 1e300, 0, 0, Pen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(vsgSetDrawPage(256, 0, 0), 0);
        ASSERT_EQ(vsgDrawOval(c.x, c.y, c.width, c.height), 0);
        EXPECT_EQ(vsgxDisplayedPixel(c.column, c.row, nullptr), c.index);
    }
}

TEST_F(Drawing, TheDisplayPageIsShownAndTheDrawPageIsDrawn)
{
    ASSERT_EQ(vsgSetDrawPage(256, 1, 3), 0);
    ASSERT_EQ(vsgDrawOval(0, 0, 100, 100), 0);
    EXPECT_EQ(vsgxDisplayedPixel(512, 384, nullptr), 0) << "page 1 is drawn while page 0 is shown";

    ASSERT_EQ(vsgSetDisplayPage(1), 0);
    EXPECT_EQ(vsgxDisplayedPixel(512, 384, nullptr), Pen);
    EXPECT_EQ(vsgxDisplayedPixel(0, 0, nullptr), 3) << "cleared to the given index";
}

TEST_F(Drawing, RedrawsAnOvalOnceThePageWasClearedBetween)
{
    // An identical oval on an untouched page is skipped; a clear in between
    // must make it draw again.
    ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);
    ASSERT_EQ(vsgSetDrawPage(256, 0, 0), 0);
    ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);
    EXPECT_EQ(vsgxDisplayedPixel(512, 384, nullptr), Pen);

    ASSERT_EQ(vsgSetPen1(2), 0);
    ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);
    EXPECT_EQ(vsgxDisplayedPixel(512, 384, nullptr), 2) << "a new pen draws again";
}

TEST_F(Drawing, WritesTheDisplayedPageAsPng)
{
    const double red[3] = {1, 0, 0};
    ASSERT_EQ(vsgPaletteWrite(red, Pen, 1), 0);
    ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);

    const TemporaryDirectory dir;
    const std::filesystem::path path = dir.Path() / "displayed-page.png";
    ASSERT_EQ(vsgxWriteDisplayedPage(path.c_str()), 0);
    const QImage image(QString::fromStdString(path.string()));
    ASSERT_EQ(image.size(), QSize(1024, 768));
    EXPECT_EQ(image.pixel(512, 0) & 0xffffffu, 0xff0000u);
    EXPECT_EQ(image.pixel(0, 0) & 0xffffffu, 0x000000u);

    const LogRecorder log;
    EXPECT_EQ(vsgxWriteDisplayedPage("/nonexistent-folder/page.png"), VSG_ERR_FILE);
    EXPECT_NE(LastError().find("/nonexistent-folder/page.png"), std::string::npos);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0], (LogRecorder::Entry{VSGX_LOG_ERROR, LastError()}));
}

}  // namespace chromamatch
