// The window output on Qt's offscreen platform, with one screen (the control
// screen) or two (control and stimulus), as ctest configures them.
#include "DeviceConfiguration.h"
#include "StimulusTestSupport.h"
#include "StimulusWindowSupport.h"
#include "fakes/StderrCapture.h"
#include "fakes/TemporaryDirectory.h"

#include "experiment/ExperimentState.h"
#include "stimulus/VsgStimulusDevice.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace chromamatch {

using namespace stimulus_test;

namespace {

// What the window system was last given for the window: the offscreen
// platform keeps the flushed backing store.
QRgb Flushed(QWindow* window, QPoint at)
{
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    return image.pixel(at) & 0xffffffu;
}

// The colours of the flushed window and how many pixels show each.
std::map<QRgb, int> FlushedColours(QWindow* window)
{
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    std::map<QRgb, int> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++colours[image.pixel(x, y) & 0xffffffu];
    return colours;
}

// Whether `shown` holds palette entry 1 (dithered) and black, and nothing
// else: a repaint that missed part of a change leaves pixels of the colour
// before, levels away from the new one.
void ExpectEntryOneOnBlackOnly(const std::map<QRgb, int>& shown)
{
    int entry = 0;
    for (const auto& [colour, count] : shown) {
        if (ShowsEntry(colour, 1))
            entry += count;
        else
            EXPECT_EQ(colour, 0u) << count << " pixels of neither entry 1 nor black";
    }
    EXPECT_GT(entry, 0);
    EXPECT_GT(shown.count(0u), 0u);
}

// Shows colours one after the other, each as a due frame, and checks that
// the window then holds the disc in that colour on black and nothing else:
// the repaint of a changed colour must reach every pixel of the disc.
void ExpectEachColourEverywhere(VsgStimulusDevice& device, QWindow* window)
{
    const double colours[][2] = {{0.45, 0.35}, {0.25, 0.45}, {0.30, 0.30}, {0.0001, 0.0001}};
    for (const auto& xy : colours) {
        SCOPED_TRACE(xy[0]);
        QThread::msleep(static_cast<unsigned long>(std::ceil(1000 / window->screen()->refreshRate())) + 1);
        device.ShowStimulusColour({xy[0], xy[1], StimulusLuminance});
        ExpectEntryOneOnBlackOnly(FlushedColours(window));
    }
}

// Lets a refresh interval pass without processing events, so that the next
// picture is due at once.
void WaitARefreshInterval(QWindow* window)
{
    QThread::msleep(static_cast<unsigned long>(std::ceil(1000 / window->screen()->refreshRate())) + 1);
}

// Sees the application's quit event go by.
class QuitWatch : public QObject {
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (target == qApp && event->type() == QEvent::Quit)
            quitPosted = true;
        return false;
    }
    bool quitPosted = false;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        SetOutput(VSGX_OUTPUT_WINDOW);
    }
    void TearDown() override
    {
        vsgxClose();
        ClearSettings();
    }

    // Opens the device and waits for its window.
    QWindow* Open()
    {
        device.emplace(DeviceConfiguration());
        EXPECT_EQ(device->OpenStimulusDevice(), 0) << device->LastError();
        QWindow* window = StimulusWindow();
        if (window)
            WaitUntilExposed(window);
        return window;
    }

    std::optional<VsgStimulusDevice> device;
};

class OneScreen : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (QGuiApplication::screens().size() != 1)
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=offscreen:configfile=one-screen.json";
    }
};

class TwoScreens : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (QGuiApplication::screens().size() != 2)
            GTEST_SKIP() << "needs QT_QPA_PLATFORM=offscreen:configfile=two-screens.json";
    }
};

// A desktop that scales its windows (QT_SCALE_FACTOR): the window's
// backing store has more pixels than the window has logical ones.
bool Scaled() { return QGuiApplication::primaryScreen()->devicePixelRatio() != 1; }

// The preview under X, whose screen grab gives the window's device pixels.
class ScaledPreview : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb") || QGuiApplication::screens().size() != 1 ||
            !Scaled())
            GTEST_SKIP() << "needs one X screen and QT_SCALE_FACTOR other than 1, as under_xvfb.sh gives";
    }
};

class ScaledTwoScreens : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (QGuiApplication::screens().size() != 2 || !Scaled())
            GTEST_SKIP() << "needs two screens and QT_SCALE_FACTOR=2";
    }
};

// The colours of each quarter of the window's device pixels.
std::array<std::map<QRgb, int>, 4> QuarterColours(QWindow* window)
{
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    std::array<std::map<QRgb, int>, 4> quarters;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++quarters[(2 * y / image.height()) * 2 + 2 * x / image.width()][image.pixel(x, y) & 0xffffffu];
    return quarters;
}

}  // namespace

TEST_F(OneScreen, IsAPreviewInTheControlScreensEmptyCornerThatTakesNoInput)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Status().windowed, 1);
    EXPECT_EQ(Status().width, 1024);
    EXPECT_EQ(Status().height, 768);
    EXPECT_TRUE(window->isVisible());
    const StimulusFacts::Output granted = device->Facts().output;
    EXPECT_EQ(granted.kind, StimulusFacts::Output::Kind::Preview);
    EXPECT_EQ(granted.screenName, "control");
    EXPECT_EQ(QRect(granted.x, granted.y, granted.width, granted.height), QRect(0, 0, 1024, 768));
    // The offscreen platform's screens are of 32 bits a pixel, its windows
    // 32-bit RGB images: 8 bits a channel, which it does not say.
    EXPECT_EQ(granted.depth, 32);
    EXPECT_EQ(granted.bitsPerChannel, 8);
    EXPECT_EQ(granted.bitsSource, StimulusFacts::Output::BitsSource::Assumed);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = window->geometry();
    EXPECT_GE(area.width(), 256);
    EXPECT_GE(area.height(), 256);
    EXPECT_EQ(area.left(), screen.left());
    EXPECT_LE(area.right(), screen.left() + 255) << "left of the plane's first column";
    EXPECT_GE(area.top(), screen.top() + 430) << "below the operator's labels";
    EXPECT_EQ(area.bottom(), screen.bottom());

    const Qt::WindowFlags flags = window->flags();
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);

    vsgxClose();
    EXPECT_EQ(StimulusWindow(), nullptr);
}

TEST_F(OneScreen, ShowsTheNewColourBeforeTheCallReturns)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    device->ConfigureStimulusDevice();
    ColourTriple colour{0.31, 0.33, StimulusLuminance};
    device->ShowStimulusColour(colour);

    // The page of 1024 by 768 fills the window's width: rows 32 to 223.
    const QPoint centre(128, 128);
    const QPoint top(128, 33);  // the disc clipped at the page's top
    const QPoint corner(1, 33);  // the page's background
    const QPoint bar(128, 5);  // above the page
    const double colours[][2] = {{0.45, 0.35}, {0.25, 0.45}, {0.0001, 0.0001}};
    for (const auto& xy : colours) {
        SCOPED_TRACE(xy[0]);
        WaitARefreshInterval(window);
        const int64_t frames = Status().framesShown;
        colour.x = xy[0];
        colour.y = xy[1];
        device->ShowStimulusColour(colour);
        // No event has been processed since the call.
        EXPECT_EQ(Status().framesShown, frames + 1);
        EXPECT_TRUE(ShowsEntry(Flushed(window, centre), 1));
        EXPECT_TRUE(ShowsEntry(Flushed(window, top), 1));
        EXPECT_EQ(Flushed(window, corner), 0u);
        EXPECT_EQ(Flushed(window, bar), 0u);
    }
}

TEST_F(OneScreen, RepaintsTheWholeDiscOfTheScaledPage)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    device->ConfigureStimulusDevice();
    ExpectEachColourEverywhere(*device, window);
}

TEST_F(OneScreen, ShowsTheLastColourOfABurstOnceTheEventLoopRuns)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    device->ConfigureStimulusDevice();
    const int64_t frames = Status().framesShown;
    ColourTriple colour{0.30, 0.33, StimulusLuminance};
    constexpr int moves = 100;
    for (int i = 0; i < moves; ++i) {
        colour.x = 0.30 + i * 0.001;
        device->ShowStimulusColour(colour);
    }
    while (!ShowsEntry(Flushed(window, QPoint(128, 128)), 1))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A frame a refresh interval: the burst took far less than 100 of them.
    EXPECT_LT(Status().framesShown - frames, moves / 4);
}

TEST_F(OneScreen, LetsTheProgramEndWhenItsOwnLastWindowCloses)
{
    QWindow control;
    control.show();
    WaitUntilExposed(&control);
    ASSERT_NE(Open(), nullptr);

    // Closing the control window must post the application's quit. Were the
    // stimulus window counted as a window of the program's own, no quit
    // would come, and the check posted after the close ends the loop.
    QuitWatch watch;
    constexpr int stillRunning = 7;
    QTimer::singleShot(0, &control, [&control, &watch] {
        control.close();
        QMetaObject::invokeMethod(
            qApp,
            [&watch] {
                if (!watch.quitPosted)
                    QCoreApplication::exit(stillRunning);
            },
            Qt::QueuedConnection);
    });
    EXPECT_EQ(QGuiApplication::exec(), 0);
    EXPECT_TRUE(watch.quitPosted);
}

TEST_F(OneScreen, RefusesAScreenThatDoesNotExist)
{
    struct Case {
        const char* screen;
        int32_t result;
    };
    const Case cases[] = {
        {"0", 0}, {"control", 0}, {"1", VSG_ERR_OUTPUT}, {"-1", VSG_ERR_OUTPUT}, {"stimulus", VSG_ERR_OUTPUT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        SetScreen(c.screen);
        EXPECT_EQ(vsgInit(""), c.result);
        const std::string message = LastError();
        if (c.result < 0) {
            EXPECT_EQ(message, "there is no screen \"" + std::string(c.screen) + "\"; the screens are 0 \"control\"");
            EXPECT_EQ(Status().open, 0);
        } else {
            EXPECT_EQ(Status().windowed, 1);
        }
    }
}

TEST_F(TwoScreens, FillsTheFirstScreenThatIsNotTheControlScreen)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    QScreen* stimulus = QGuiApplication::screens().at(1);
    EXPECT_EQ(window->screen(), stimulus);
    EXPECT_EQ(window->geometry(), stimulus->geometry());
    EXPECT_TRUE(window->windowStates() & Qt::WindowFullScreen);
    EXPECT_TRUE(window->flags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(window->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(Status().width, 1280) << "pages as large as the stimulus screen";
    EXPECT_EQ(Status().height, 1024);
    const StimulusFacts::Output granted = device->Facts().output;
    EXPECT_EQ(granted.kind, StimulusFacts::Output::Kind::Screen);
    EXPECT_EQ(granted.screenName, "stimulus");
    EXPECT_EQ(QRect(granted.x, granted.y, granted.width, granted.height), stimulus->geometry());
    EXPECT_EQ(granted.depth, 32);
    EXPECT_EQ(granted.bitsPerChannel, 8);
    EXPECT_EQ(granted.bitsSource, StimulusFacts::Output::BitsSource::Assumed);

    device->ConfigureStimulusDevice();
    WaitARefreshInterval(window);
    device->ShowStimulusColour({0.45, 0.35, StimulusLuminance});
    EXPECT_TRUE(ShowsEntry(Flushed(window, QPoint(640, 512)), 1));
    EXPECT_NE(ScreenColour(1), 0u);
    // The 935-pixel disc fits the 1024 rows: its top is at row 44.5.
    EXPECT_EQ(Flushed(window, QPoint(640, 40)), 0u);
    EXPECT_TRUE(ShowsEntry(Flushed(window, QPoint(640, 50)), 1));
}

TEST_F(TwoScreens, RepaintsTheWholeDisc)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    device->ConfigureStimulusDevice();
    ExpectEachColourEverywhere(*device, window);
}

TEST_F(TwoScreens, ShowsExactlyTheDisplayedPageAfterEveryKindOfChange)
{
    // The full-screen window shows the page pixel for pixel, so after each
    // change what was flushed must be the displayed page as the library
    // writes it: a repaint that misses part of a change leaves the old
    // pixels there.
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    const double rgb[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double yellow[3] = {1, 1, 0};
    const double grey[3] = {0.5, 0.5, 0.5};
    ASSERT_EQ(vsgPaletteWrite(rgb, 0, 4), 0);
    ASSERT_EQ(vsgSetPen1(1), 0);
    ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);

    struct Step {
        const char* name;
        std::function<void()> change;
        int displayPage;
    };
    const Step steps[] = {
        {"disc on page 0", [] {}, 0},
        {"displayed page cleared to another entry", [] { vsgSetDrawPage(256, 0, 2); }, 0},
        {"page 1 drawn, then shown",
            [] {
                vsgSetDrawPage(256, 1, 3);
                vsgDrawOval(-300, 200, 100, 60);
            },
            1},
        {"background entry of page 1 changed", [&] { vsgPaletteWrite(yellow, 3, 1); }, 1},
        {"pen entry of page 1 changed", [&] { vsgPaletteWrite(grey, 1, 1); }, 1},
        {"page 0 shown again", [] {}, 0},
        {"an entry page 0 no longer shows changed", [&] { vsgPaletteWrite(rgb[1], 1, 1); }, 0},
        {"oval drawn on the displayed page", [] { vsgDrawOval(400, -300, 80, 80); }, 0},
    };
    const TemporaryDirectory dir;
    const std::filesystem::path path = dir.Path() / "window-page.png";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Presented as a due frame, painted inside the call.
        WaitARefreshInterval(window);
        ASSERT_EQ(vsgSetDisplayPage(step.displayPage), 0);

        ASSERT_EQ(vsgxWriteDisplayedPage(path.c_str()), 0);
        const QImage page = QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
        const QImage shown =
            window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), page.size());
        int wrongRows = 0;
        int firstRow = -1;
        for (int y = 0; y < page.height(); ++y)
            if (std::memcmp(shown.constScanLine(y), page.constScanLine(y), 4 * page.width()) != 0 && wrongRows++ == 0)
                firstRow = y;
        EXPECT_EQ(wrongRows, 0) << "from row " << firstRow;
    }
    std::filesystem::remove(path);
}

TEST_F(TwoScreens, PutsThePreviewOnTheControlScreenWhenItIsChosen)
{
    SetScreen("control");
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->screen(), QGuiApplication::primaryScreen());
    EXPECT_EQ(window->geometry(), QRect(0, 512, 256, 256));
    EXPECT_EQ(Status().width, 1024);
}

TEST_F(ScaledPreview, RepaintsTheWholeDiscInEveryQuarterOfTheWindowsPixels)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    device->ConfigureStimulusDevice();
    // The page of 1024 by 768 fills the window's width, and its 935-pixel
    // disc reaches into each quarter of the window. A frame painted inside
    // the call (due) and one painted by the event loop (scheduled) must each
    // repaint all of it, in the device pixels of the window.
    struct Case {
        const char* name;
        double x, y;
        bool due;
    };
    const Case cases[] = {{"due", 0.45, 0.35, true}, {"scheduled", 0.25, 0.45, false}, {"due again", 0.30, 0.30, true},
        {"scheduled, out of gamut", 0.0001, 0.0001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.due)
            WaitARefreshInterval(window);
        else
            // A frame just shown or waiting: the next change waits for it.
            device->ShowStimulusColour({0.35, 0.33, StimulusLuminance});
        const int64_t frames = Status().framesShown;
        device->ShowStimulusColour({c.x, c.y, StimulusLuminance});
        while (Status().framesShown == frames)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const std::array<std::map<QRgb, int>, 4> quarters = QuarterColours(window);
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(q);
            ExpectEntryOneOnBlackOnly(quarters[q]);
        }
    }
}

TEST_F(ScaledPreview, DithersInTheWindowsOwnDevicePixels)
{
    // The preview shows the page scaled down, yet its dither must be made in
    // its own device pixels, not scaled with the page: its pixel (x, y)
    // takes the threshold tile at (x, y), as the page's pixel (x, y) does.
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    device->ConfigureStimulusDevice();
    WaitARefreshInterval(window);
    const int64_t frames = Status().framesShown;
    device->ShowStimulusColour({0.30, 0.33, StimulusLuminance});
    while (Status().framesShown == frames)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    int compared = 0;
    int different = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb shown = image.pixel(x, y) & 0xffffffu;
            if (shown == 0 || vsgxDisplayedPixel(x, y, nullptr) != 1)
                continue;
            ++compared;
            different += shown != DisplayedColour(x, y);
        }
    EXPECT_GT(compared, image.width() * image.height() / 3);
    EXPECT_EQ(different, 0);
}

TEST_F(ScaledTwoScreens, DrawsInTheStimulusScreensOwnPixels)
{
    QWindow* window = Open();
    ASSERT_NE(window, nullptr);
    QScreen* stimulus = QGuiApplication::screens().at(1);
    ASSERT_EQ(stimulus->devicePixelRatio(), 2);
    EXPECT_EQ(window->geometry(), stimulus->geometry());
    EXPECT_EQ(Status().width, 2 * stimulus->geometry().width());
    EXPECT_EQ(Status().height, 2 * stimulus->geometry().height());

    device->ConfigureStimulusDevice();
    WaitARefreshInterval(window);
    device->ShowStimulusColour({0.45, 0.35, StimulusLuminance});
    // The 935-pixel disc, 935 of the monitor's 1024 rows: its top is at row
    // 44.5, and pixel (600, 50) is inside it.
    EXPECT_EQ(Flushed(window, QPoint(600, 40)), 0u);
    EXPECT_TRUE(ShowsEntry(Flushed(window, QPoint(600, 50)), 1));
}

}  // namespace chromamatch
