#include "StimulusTestSupport.h"

#include "experiment/ExperimentState.h"
#include "stimulus/VsgStimulusDevice.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cmath>

using namespace stimulus_test;

namespace {

QWindow* StimulusWindow()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->objectName() == QLatin1String("vsgv8StimulusWindow"))
            return w;
    return nullptr;
}

QRgb Grabbed(QWindow* window, QPoint at)
{
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    return image.pixel(at) & 0xffffffu;
}

class WindowOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        setenv("CHROMAMATCH_STIMULUS_OUTPUT", "window", 1);
    }
    void TearDown() override
    {
        vsgxClose();
        ClearSettings();
    }
};

}  // namespace

TEST_F(WindowOutput, OnOneScreenIsAPreviewInTheControlScreensEmptyCorner)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    ASSERT_EQ(vsgInit(""), 0);
    EXPECT_EQ(Status().windowed, 1);
    EXPECT_EQ(Status().width, 1024);
    EXPECT_EQ(Status().height, 768);

    QWindow* window = StimulusWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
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

TEST_F(WindowOutput, ShowsTheNewColourBeforeTheCallReturns)
{
    ASSERT_EQ(vsgInit(""), 0);
    QWindow* window = StimulusWindow();
    ASSERT_NE(window, nullptr);
    while (!window->isExposed())
        QCoreApplication::processEvents();

    VsgStimulusDevice device;
    device.ConfigureStimulusDevice();
    ColourTriple colour{0.45, 0.35, StimulusLuminance};

    // A frame has not been shown for a refresh interval, so the change is
    // painted and flushed inside the call: no event is processed between it
    // and the grab.
    QThread::msleep(static_cast<unsigned long>(std::ceil(1000 / window->screen()->refreshRate())) + 1);
    const int64_t framesBefore = Status().framesShown;
    device.ShowStimulusColour(colour);
    EXPECT_EQ(Status().framesShown, framesBefore + 1);
    const QPoint centre(window->width() / 2, window->height() / 2);
    EXPECT_EQ(Grabbed(window, centre), ScreenColour(1));
    EXPECT_NE(ScreenColour(1), 0u);
    EXPECT_EQ(Grabbed(window, QPoint(0, 0)), 0u) << "background";

    // Moves in a burst: once the event loop runs, the last colour shows.
    for (double x = 0.30; x < 0.40; x += 0.001) {
        colour.x = x;
        device.ShowStimulusColour(colour);
    }
    while (Grabbed(window, centre) != ScreenColour(1))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_LT(Status().framesShown, framesBefore + 100) << "a frame per move";
}

TEST_F(WindowOutput, RefusesAScreenThatDoesNotExist)
{
    struct Case {
        const char* screen;
        int32_t result;
    };
    const Case cases[] = {{"0", 0}, {"1", VSG_ERR_OUTPUT}, {"-1", VSG_ERR_OUTPUT}, {"HDMI-9", VSG_ERR_OUTPUT}};
    const std::string name = QGuiApplication::primaryScreen()->name().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        setenv("CHROMAMATCH_STIMULUS_SCREEN", c.screen, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(vsgInit(""), c.result);
        const std::string message = testing::internal::GetCapturedStderr();
        if (c.result < 0) {
            EXPECT_NE(message.find("CHROMAMATCH_STIMULUS_SCREEN is \"" + std::string(c.screen) +
                                   "\", and there is no such screen"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find(name), std::string::npos) << "lists the screens there are: " << message;
        }
    }
    setenv("CHROMAMATCH_STIMULUS_SCREEN", name.c_str(), 1);
    EXPECT_EQ(vsgInit(""), 0) << "a screen by its name";
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
