// The window over the real experiment operations and file reports, with fake
// tones, stimulus and clocks: what an operator's mouse and keys do to the
// record and to "data.txt". With the stimulus library itself, headless: what
// the operator reads of the monitor.
#include "chromaticity/Plane.h"
#include "console/RunningConsole.h"
#include "fakes/FakeWorld.h"
#include "stimulus/VsgStimulusDevice.h"

#include <vsgv8.h>

#include "ConsoleFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <type_traits>

namespace chromamatch {

namespace {

using Log = std::vector<std::string>;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(ConsoleWindow& window, int label) { return window.Label(label).text().toStdString(); }

// A recording fake takes the log; the library's device its configuration:
// in memory, the built-in sRGB monitor.
template <typename Device> Device MakeDevice(EventLog& log)
{
    if constexpr (std::is_constructible_v<Device, EventLog&>) {
        return Device(log);
    } else {
        StimulusConfiguration headless;
        headless.output = StimulusConfiguration::Output::Headless;
        return Device(headless);
    }
}

template <typename Stimulus> class WindowOverExperiment : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(0, 0, 1024, 768);
        ASSERT_TRUE(console.Start());
        for (int label = 1; label <= LabelCount; ++label)
            afterStartUp[label] = Text(window, label);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        DeliverPendingEvents();
        log.Clear();
    }

    QWindow* Screen() { return window.windowHandle(); }
    QPoint Over(int label) { return window.Label(label).geometry().center(); }

    ScopedWorkingDirectory directory;
    RecordingPresenter presenter;
    EventLog log;
    FakeTones tones{log};
    Stimulus stimulus = MakeDevice<Stimulus>(log);
    FakeClock utcClock{log};
    FakeRegional regional;
    FixedLocalClock localClock{{2024, 3, 7, 14, 5, 9, 250}};
    FakeJournal journal{log};
    RunningConsole console{{presenter, tones, stimulus, utcClock, localClock, regional, journal}};
    ConsoleWindow& window = console.Window();
    ExperimentState* const state = &console.State();
    std::map<int, std::string> afterStartUp;  // the labels before the window is first shown
};

using ExperimentWindowTest = WindowOverExperiment<FakeStimulus>;

TEST_F(ExperimentWindowTest, StartUpWritesItsLabelsAndPutsThePointerOnTheStartPoint)
{
    EXPECT_EQ(afterStartUp[19], "13");
    EXPECT_EQ(afterStartUp[29], "0.24");
    EXPECT_EQ(afterStartUp[30], "0.46");
    EXPECT_EQ(afterStartUp[31], "0.01");
    EXPECT_EQ(afterStartUp[32], "X");
    EXPECT_EQ(afterStartUp[45], "X");
    EXPECT_EQ(afterStartUp[1], "Label1");
    EXPECT_EQ(afterStartUp[135], "Label135") << "its own name until the first move";
    EXPECT_EQ(afterStartUp[23], std::to_string(state->Start().planeX));
    EXPECT_EQ(afterStartUp[24], std::to_string(state->Start().planeY));
    EXPECT_EQ(QCursor::pos(),
        window.mapToGlobal(QPoint(PlaneToScreenX(state->Start().planeX), PlaneToScreenY(state->Start().planeY))));
}

TEST_F(ExperimentWindowTest, DraggingFromTheSurfaceOverALabelRecordsTheLastTrackedPosition)
{
    const QPoint surface(700, 600);
    const QPoint label = Over(58);  // content label of slot 6, inside the plane and the gamut
    QTest::mouseMove(Screen(), surface);
    QTest::mousePress(Screen(), Qt::LeftButton, {}, surface);
    QTest::mouseMove(Screen(), label);
    QTest::mouseRelease(Screen(), Qt::LeftButton, {}, label);

    ASSERT_EQ(state->Samples().Count(), 1);
    const UvChromaticity chosen = PlaneToChromaticity(ScreenToPlaneX(label.x()), ScreenToPlaneY(label.y()));
    EXPECT_EQ(state->Samples().At(1).chosenU, chosen.u);
    EXPECT_EQ(state->Samples().At(1).chosenV, chosen.v);
    EXPECT_EQ(Text(window, 10), "1");
    EXPECT_TRUE(presenter.shown.empty());

    // Over a label without a press, nothing is tracked and a click records nothing.
    const double u = state->Pointer().u;
    QTest::mouseMove(Screen(), Over(60));
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, Over(60));
    EXPECT_EQ(state->Pointer().u, u);
    EXPECT_EQ(state->Samples().Count(), 1);
}

TEST_F(ExperimentWindowTest, AKeyReadsTheRegionalSettingsOnceAndAChangeShowsFromTheNextKey)
{
    regional.settings.decimalSymbol = ",";
    regional.readings = 0;

    // Backspace writes the white's three numbers and stores them in slot 1:
    // six numbers from one reading.
    QTest::keyClick(&window, Qt::Key_Backspace);
    EXPECT_EQ(regional.readings, 1);
    EXPECT_EQ(Text(window, 29), "0,24");
    EXPECT_EQ(Text(window, 53), "u'=0,24   v'=0,46   R=0,01");

    regional.settings.decimalSymbol = ".";
    QTest::keyClick(&window, Qt::Key_Backspace);
    EXPECT_EQ(regional.readings, 2);
    EXPECT_EQ(Text(window, 29), "0.24");
    EXPECT_EQ(Text(window, 53), "u'=0.24   v'=0.46   R=0.01");
}

TEST_F(ExperimentWindowTest, AltF4WritesDataTxtAndClosesTheWindow)
{
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(700, 600));
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);

    const std::string report = Contents("data.txt");
    EXPECT_TRUE(report.starts_with("2024-03-07 14:05:09\r\n")) << report.substr(0, 40);
    EXPECT_NE(report.find("\r\n1. "), std::string::npos);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ExperimentWindowTest, AltF4WithAReadOnlyDataTxtShowsTheErrorAndKeepsTheWindowOpen)
{
    {
        std::ofstream("data.txt") << "earlier report\r\n";
    }
    ASSERT_EQ(chmod("data.txt", 0444), 0);

    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(presenter.shown, Log{"File access denied."});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Contents("data.txt"), "earlier report\r\n");

    // Once the cause is removed, the next Alt+F4 writes and closes.
    ASSERT_EQ(chmod("data.txt", 0644), 0);
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(Contents("data.txt").starts_with("2024-03-07 14:05:09\r\n"));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ExperimentWindowTest, ACloseRequestFromOutsideWritesDataTxtFirst)
{
    QCloseEvent request;
    QApplication::sendEvent(&window, &request);
    EXPECT_TRUE(request.isAccepted());
    EXPECT_TRUE(Contents("data.txt").starts_with("2024-03-07 14:05:09\r\n"));
}

TEST_F(ExperimentWindowTest, ACloseRequestFromOutsideWithAReadOnlyDataTxtIsRefused)
{
    {
        std::ofstream("data.txt") << "earlier report\r\n";
    }
    ASSERT_EQ(chmod("data.txt", 0444), 0);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(presenter.shown, Log{"File access denied."});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Contents("data.txt"), "earlier report\r\n");
}

// The library opened headless with its built-in sRGB monitor, as the program
// opens it at start-up.
class MonitorReadoutTest : public WindowOverExperiment<VsgStimulusDevice> {
protected:
    void TearDown() override
    {
        WindowOverExperiment::TearDown();
        vsgxClose();
    }

    // Moves the pointer over plane pixel (planeX, planeY), which no label may cover.
    void MoveToPlanePixel(int planeX, int planeY)
    {
        const QPoint at(PlaneToScreenX(planeX), PlaneToScreenY(planeY));
        ASSERT_EQ(window.childAt(at), nullptr) << "a label covers " << planeX << ", " << planeY;
        QTest::mouseMove(Screen(), at);
        ASSERT_EQ(state->Pointer().planeX, planeX);
        ASSERT_EQ(state->Pointer().planeY, planeY);
    }
};

// Linear sRGB of a chromaticity at some luminance, by IEC 61966-2-1's matrix:
// only the signs matter here, so the luminance is 1.
std::array<double, 3> LinearSrgb(XyChromaticity xy)
{
    const double X = xy.x / xy.y, Y = 1, Z = (1 - xy.x - xy.y) / xy.y;
    return {3.2406 * X - 1.5372 * Y - 0.4986 * Z, -0.9689 * X + 1.8758 * Y + 0.0415 * Z,
        0.0557 * X - 0.2040 * Y + 1.0570 * Z};
}

TEST_F(MonitorReadoutTest, InMonitorTellsWhetherTheMonitorShowsThePointerColour)
{
    const int whiteX = static_cast<int>(std::lround(state->white.whiteU * PixelsPerUnit));
    const int whiteY = static_cast<int>(std::lround(state->white.whiteV * PixelsPerUnit));
    MoveToPlanePixel(whiteX, whiteY);
    EXPECT_EQ(Text(window, 35), "InGamut 1");
    EXPECT_EQ(Text(window, 36), "InCircle 1");
    EXPECT_EQ(Text(window, 135), "InMonitor 1") << "the start-up white";

    // A pixel of the strip along the plane gamut's left edge that sRGB
    // cannot show: one of its linear channels well below 0.
    std::optional<QPoint> beyondSrgb;
    for (int planeX = 143; planeX <= 170 && !beyondSrgb; ++planeX)
        for (int planeY = 500; planeY <= 660 && !beyondSrgb; ++planeY) {
            const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
            const std::array<double, 3> rgb = LinearSrgb(ChromaticityToXy(uv.u, uv.v));
            const bool outsideSrgb = *std::min_element(rgb.begin(), rgb.end()) < -0.01;
            const QPoint at(PlaneToScreenX(planeX), PlaneToScreenY(planeY));
            if (InGamut(planeX, planeY) && outsideSrgb && window.childAt(at) == nullptr)
                beyondSrgb = QPoint(planeX, planeY);
        }
    ASSERT_TRUE(beyondSrgb.has_value());
    log.Clear();
    MoveToPlanePixel(beyondSrgb->x(), beyondSrgb->y());
    EXPECT_EQ(Text(window, 135), "InMonitor 0");
    EXPECT_EQ(Text(window, 35), "InGamut 1") << "the gamut test stays the plane's";
    EXPECT_TRUE(log.Only("Beep").empty()) << "and so does its cue";
    EXPECT_FALSE(state->Pointer().inMonitor);

    // The readout stays beside the tests, left of the plane, over no other label.
    const QRect box = window.Label(135).geometry();
    EXPECT_EQ(box.topLeft(), QPoint(198, 226));
    EXPECT_LT(box.right(), PlaneOriginX);
    for (int other = 1; other < LabelCount; ++other)
        EXPECT_FALSE(box.intersects(window.Label(other).geometry())) << "Label" << other;
}

}  // namespace

}  // namespace chromamatch
