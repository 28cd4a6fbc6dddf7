// The window over the real experiment operations and file reports, with fake
// tones, stimulus and clocks: what an operator's mouse and keys do to the
// record and to "data.txt".
#include "chromaticity/Plane.h"
#include "console/CursorPointerPlacer.h"
#include "console/ExperimentEvents.h"
#include "console/FileReportSink.h"
#include "console/WindowLabelSink.h"
#include "experiment/StartUp.h"
#include "fakes/FakeWorld.h"

#include "ConsoleFixture.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace {

using Log = std::vector<std::string>;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(ConsoleWindow& window, int label)
{
    return window.Label(label).text().toStdString();
}

class ExperimentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(0, 0, 1024, 768);
        ASSERT_TRUE(FormCreate(*state, world));
        for (int label = 1; label <= 134; ++label)
            afterStartUp[label] = Text(window, label);
        window.AttachEvents(&events);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        DeliverPendingEvents();
        log.Clear();
    }
    void TearDown() override { window.AttachEvents(nullptr); }

    QWindow* Screen() { return window.windowHandle(); }
    QPoint Over(int label) { return window.Label(label).geometry().center(); }

    ScopedWorkingDirectory directory;
    RecordingPresenter presenter;
    ConsoleWindow window{presenter};
    std::unique_ptr<ExperimentState> state = std::make_unique<ExperimentState>();
    EventLog log;
    FakeTones tones{log};
    FakeStimulus stimulus{log};
    FakeClock utcClock{log};
    FakeRegional regional;
    FixedLocalClock localClock{{2024, 3, 7, 14, 5, 9, 250}};
    WindowLabelSink labels{window};
    CursorPointerPlacer pointer{window};
    FileReportSink reports{*state, localClock, regional};
    World world{labels, tones, pointer, stimulus, utcClock, regional, reports};
    ExperimentEvents events{*state, world};
    std::map<int, std::string> afterStartUp;   // the labels before the window is first shown
};

TEST_F(ExperimentWindowTest, StartUpWritesItsLabelsAndPutsThePointerOnTheStartPoint)
{
    EXPECT_EQ(afterStartUp[19], "13");
    EXPECT_EQ(afterStartUp[29], "0.24");
    EXPECT_EQ(afterStartUp[30], "0.46");
    EXPECT_EQ(afterStartUp[31], "0.01");
    EXPECT_EQ(afterStartUp[32], "X");
    EXPECT_EQ(afterStartUp[45], "X");
    EXPECT_EQ(afterStartUp[1], "Label1");
    EXPECT_EQ(afterStartUp[23], std::to_string(state->startPlaneX));
    EXPECT_EQ(afterStartUp[24], std::to_string(state->startPlaneY));
    EXPECT_EQ(QCursor::pos(), window.mapToGlobal(QPoint(PlaneToScreenX(state->startPlaneX),
                                                        PlaneToScreenY(state->startPlaneY))));
}

TEST_F(ExperimentWindowTest, DraggingFromTheSurfaceOverALabelRecordsTheLastTrackedPosition)
{
    const QPoint surface(700, 600);
    const QPoint label = Over(58);   // content label of slot 6, inside the plane and the gamut
    QTest::mouseMove(Screen(), surface);
    QTest::mousePress(Screen(), Qt::LeftButton, {}, surface);
    QTest::mouseMove(Screen(), label);
    QTest::mouseRelease(Screen(), Qt::LeftButton, {}, label);

    ASSERT_EQ(state->sampleCount, 1);
    const UvChromaticity chosen = PlaneToChromaticity(ScreenToPlaneX(label.x()), ScreenToPlaneY(label.y()));
    EXPECT_EQ(state->samples[1].chosenU, chosen.u);
    EXPECT_EQ(state->samples[1].chosenV, chosen.v);
    EXPECT_EQ(Text(window, 10), "1");
    EXPECT_TRUE(presenter.shown.empty());

    // Over a label without a press, nothing is tracked and a click records nothing.
    const double u = state->pointerU;
    QTest::mouseMove(Screen(), Over(60));
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, Over(60));
    EXPECT_EQ(state->pointerU, u);
    EXPECT_EQ(state->sampleCount, 1);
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

}
