// The console on Qt's offscreen platform, each figure beside a baseline
// measured in the same run:
// - start to window shown: the console window with its 134 labels, start-up
//   over the stimulus library's window output (tones silent, so without the
//   start cue), shown full screen and exposed; baseline an empty QWidget
//   shown the same way;
// - pointer event to stimulus repaint: a mouse move through the window
//   system to TrackPointer, the five device calls and the stimulus window's
//   next painted frame; baselines the same move delivered to an empty
//   widget, to the console over a device that paints nothing, and to the
//   console over the library with its dither off.
#include "chromaticity/Plane.h"
#include "common/NullSinks.h"
#include "console/ConsoleWindow.h"
#include "console/ErrorBox.h"
#include "console/RunningConsole.h"
#include "stimulus/VsgStimulusDevice.h"
#include "system/SystemLocalClock.h"
#include "system/SystemUtcClock.h"
#include "vsgv8.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

namespace chromamatch {

namespace {

// An error box would wait for OK: the benchmark stops instead.
class StopOnError : public ErrorPresenter {
public:
    void ShowError(const std::string& text, const std::string&) override { throw std::runtime_error(text); }
};

// The program's console, with tones silent and the regional settings fixed.
// The stimulus library's window output, the preview on the offscreen
// platform's one screen, with the built-in sRGB monitor.
StimulusConfiguration WindowOutput(StimulusConfiguration::Dither dither)
{
    StimulusConfiguration configuration;
    configuration.dither = dither;
    return configuration;
}

struct Console {
    explicit Console(StimulusDevice& device)
        : running({errors, tones, device, clock, localClock, regional, journal}), window(running.Window())
    {
        window.setGeometry(0, 0, 1024, 768);
    }

    StopOnError errors;
    NullTones tones;
    SystemUtcClock clock;
    SystemLocalClock localClock;
    FixedRegional regional;
    NullJournal journal;
    RunningConsole running;
    ConsoleWindow& window;
};

std::int64_t FramesShown()
{
    VsgxStatus status{};
    vsgxGetStatus(&status);
    return status.framesShown;
}

void ShowAndWait(QWidget& widget)
{
    widget.showFullScreen();
    if (!QTest::qWaitForWindowExposed(&widget))
        throw std::runtime_error("window not exposed");
}

void PeakMemoryCounter(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs first, so its peak memory is that of the toolkit and a shown widget:
// the baseline of the console's.
void BM_EmptyWidgetShown(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget widget;
        ShowAndWait(widget);
    }
    PeakMemoryCounter(state);
}
BENCHMARK(BM_EmptyWidgetShown)->Unit(benchmark::kMillisecond);

void BM_ConsoleStartedAndShown(benchmark::State& state)
{
    for (auto _ : state) {
        VsgStimulusDevice device(WindowOutput(StimulusConfiguration::Dither::Spatial));
        Console console(device);
        if (!console.running.Start())
            state.SkipWithError("the stimulus device cannot be opened");
        ShowAndWait(console.window);
        state.PauseTiming();
        vsgxClose();
        state.ResumeTiming();
    }
    PeakMemoryCounter(state);
}
BENCHMARK(BM_ConsoleStartedAndShown)->Unit(benchmark::kMillisecond);

// Whether a point is clear of every shown label. Not childAt: it passes
// over labels that let mouse events through, and a move over a label that
// takes the pointer is not tracked.
bool ClearOfLabels(const QWidget& window, QPoint at)
{
    for (const QWidget* child : window.findChildren<QWidget*>())
        if (child->isVisible() && child->geometry().contains(at))
            return false;
    return true;
}

// Two neighbouring in-gamut points of the plane, clear of every label (the
// markers move with the white and the slots), alternated so every move is a
// move and changes the colour.
std::array<QPoint, 2> InGamutPoints(const QWidget& window)
{
    for (int y = 100; y < PlaneSize - 100; y += 8)
        for (int x = 100; x < PlaneSize - 100; x += 8) {
            const std::array<QPoint, 2> points{
                QPoint(PlaneToScreenX(x), PlaneToScreenY(y)), QPoint(PlaneToScreenX(x + 4), PlaneToScreenY(y + 4))};
            if (InGamut(x, y) && InGamut(x + 4, y + 4) && ClearOfLabels(window, points[0]) &&
                ClearOfLabels(window, points[1]))
                return points;
        }
    throw std::runtime_error("no free in-gamut point on the plane");
}

// Moves an idle pointer: the last frame is older than a refresh interval,
// as between an observer's hand movements.
constexpr auto Idle = std::chrono::milliseconds(40);

void BM_MoveDeliveredToEmptyWidget(benchmark::State& state)
{
    QWidget widget;
    widget.setMouseTracking(true);
    ShowAndWait(widget);
    const std::array<QPoint, 2> points{QPoint(300, 300), QPoint(304, 304)};
    int i = 0;
    for (auto _ : state)
        QTest::mouseMove(widget.windowHandle(), points[++i % 2]);
}
BENCHMARK(BM_MoveDeliveredToEmptyWidget)->Unit(benchmark::kMicrosecond);

void BM_MoveToTrackPointerWithoutPainting(benchmark::State& state)
{
    NullStimulus device;
    Console console(device);
    console.running.Start();
    ShowAndWait(console.window);
    const std::array<QPoint, 2> points = InGamutPoints(console.window);
    int i = 0;
    for (auto _ : state)
        QTest::mouseMove(console.window.windowHandle(), points[++i % 2]);
}
BENCHMARK(BM_MoveToTrackPointerWithoutPainting)->Unit(benchmark::kMicrosecond);

// From the move's delivery to the stimulus window's next painted frame.
void MoveToStimulusFrame(benchmark::State& state, bool idle, const char* dither)
{
    VsgStimulusDevice device(WindowOutput(
        std::string(dither) == "off" ? StimulusConfiguration::Dither::Off : StimulusConfiguration::Dither::Spatial));
    Console console(device);
    if (!console.running.Start()) {
        state.SkipWithError("the stimulus device cannot be opened");
        return;
    }
    ShowAndWait(console.window);
    const std::array<QPoint, 2> points = InGamutPoints(console.window);
    // Wakes the wait below each second, so that a move that paints no frame
    // stops the benchmark instead of holding it for good.
    QTimer wake;
    wake.start(1000);
    int i = 0;
    for (auto _ : state) {
        if (idle) {
            state.PauseTiming();
            std::this_thread::sleep_for(Idle);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        const std::int64_t before = FramesShown();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        QTest::mouseMove(console.window.windowHandle(), points[++i % 2]);
        while (FramesShown() == before) {
            if (std::chrono::steady_clock::now() > deadline) {
                state.SkipWithError("a move painted no stimulus frame within 5 s");
                break;
            }
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (state.error_occurred())
            break;
    }
    vsgxClose();
}

void BM_IdleMoveToStimulusFrame(benchmark::State& state) { MoveToStimulusFrame(state, true, "spatial"); }
void BM_IdleMoveToStimulusFrameDitherOff(benchmark::State& state) { MoveToStimulusFrame(state, true, "off"); }
void BM_BackToBackMovesToStimulusFrame(benchmark::State& state) { MoveToStimulusFrame(state, false, "spatial"); }
void BM_BackToBackMovesToStimulusFrameDitherOff(benchmark::State& state) { MoveToStimulusFrame(state, false, "off"); }
BENCHMARK(BM_IdleMoveToStimulusFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_IdleMoveToStimulusFrameDitherOff)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_BackToBackMovesToStimulusFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_BackToBackMovesToStimulusFrameDitherOff)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

}  // namespace chromamatch

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
