// Cost of a pointer move on the stimulus side, beside baselines measured in
// the same run: one ChromaticityToXy (the move's own colour computation) and
// a memset of a 1024 by 768 page (what redrawing the whole page would cost).
// A move must cost well under a millisecond so that the display follows a
// 1000 Hz mouse. The repaint of the disc after a palette change, dithered to
// 8 and 10 bits, beside the same repaint with the dither off.

#include "chromaticity/Plane.h"
#include "experiment/ExperimentState.h"
#include "stimulus/VsgStimulusDevice.h"

#include <vsgv8.h>

#include "LookupTable.h"
#include "Page.h"
#include "Render.h"

#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace chromamatch {

namespace {

// The colour of the n-th move of a pointer sweeping the plane's diagonal:
// every move a new colour, a third of them outside the monitor's gamut.
ColourTriple MoveColour(int n)
{
    const int p = n % PlaneSize;
    const UvChromaticity uv = PlaneToChromaticity(p, PlaneSize - 1 - p / 2);
    const XyChromaticity xy = ChromaticityToXy(uv.u, uv.v);
    return {xy.x, xy.y, StimulusLuminance};
}

// The device's configuration: `output` "window" or "headless"; `screen`:
// the stimulus screen for the window output, "0" the control screen
// (preview), "1" a 1920 by 1080 stimulus screen (full-screen); `profile`: a
// file of STIMULUS_BENCH_PROFILES, null for the built-in sRGB.
StimulusConfiguration Configuration(const char* output, const char* screen = "1", const char* profile = nullptr)
{
    StimulusConfiguration configuration;
    configuration.output = std::string(output) == "window" ? StimulusConfiguration::Output::Window
                                                           : StimulusConfiguration::Output::Headless;
    configuration.screen = screen;
    if (profile)
        configuration.profilePath = std::string(STIMULUS_BENCH_PROFILES) + "/" + profile;
    return configuration;
}

bool OpenDevice(VsgStimulusDevice& device)
{
    if (device.OpenStimulusDevice() < 0)
        return false;
    device.ConfigureStimulusDevice();
    // A window paints only once the window system has exposed it.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        while (window->objectName() == QLatin1String("vsgv8StimulusWindow") && !window->isExposed())
            QCoreApplication::processEvents();
    return true;
}

void BM_BaselineChromaticityToXy(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        const UvChromaticity uv = PlaneToChromaticity(n % PlaneSize, 400);
        benchmark::DoNotOptimize(ChromaticityToXy(uv.u, uv.v));
        ++n;
    }
}
BENCHMARK(BM_BaselineChromaticityToXy);

void BM_BaselineClearPage(benchmark::State& state)
{
    std::vector<unsigned char> page(1024 * 768);
    int n = 0;
    for (auto _ : state) {
        std::memset(page.data(), n++ & 0xff, page.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BaselineClearPage);

void ShowStimulusColour(benchmark::State& state, const char* output, const char* screen)
{
    VsgStimulusDevice device(Configuration(output, screen));
    if (!OpenDevice(device)) {
        state.SkipWithError("the stimulus library did not open");
        return;
    }
    ColourTriple colour{};
    int n = 0;
    for (auto _ : state) {
        colour = MoveColour(n++);
        device.ShowStimulusColour(colour);
    }
    VsgxStatus status{};
    vsgxGetStatus(&status);
    state.counters["framesPerMove"] =
        benchmark::Counter(static_cast<double>(status.framesShown), benchmark::Counter::kAvgIterations);
    state.counters["clippedPerMove"] =
        benchmark::Counter(static_cast<double>(status.clipCount), benchmark::Counter::kAvgIterations);
    vsgxClose();
}

// Conversion, palette write and the 935-pixel disc. The disc, identical on
// an untouched page, is drawn once and then skipped.
void BM_ShowStimulusColourHeadless(benchmark::State& state) { ShowStimulusColour(state, "headless", ""); }
BENCHMARK(BM_ShowStimulusColourHeadless);

// The same, painting a window on Qt's offscreen platform: at most one frame
// a refresh interval, inside the call that finds it due.
void BM_ShowStimulusColourPreviewWindow(benchmark::State& state) { ShowStimulusColour(state, "window", "0"); }
BENCHMARK(BM_ShowStimulusColourPreviewWindow);

void BM_ShowStimulusColourFullScreenWindow(benchmark::State& state) { ShowStimulusColour(state, "window", "1"); }
BENCHMARK(BM_ShowStimulusColourFullScreenWindow);

// A move that finds a frame due and paints and flushes it inside the call:
// the longest a move takes on the stimulus side.
void DueFrame(benchmark::State& state, const char* screen)
{
    VsgStimulusDevice device(Configuration("window", screen));
    if (!OpenDevice(device)) {
        state.SkipWithError("the stimulus library did not open");
        return;
    }
    ColourTriple colour{};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // More than a refresh interval of 60 Hz without a frame.
        QThread::msleep(17);
        // Two colours far apart, so that every move changes the screen.
        colour = MoveColour(n++ % 2 ? 200 : 500);
        state.ResumeTiming();
        device.ShowStimulusColour(colour);
    }
    VsgxStatus status{};
    vsgxGetStatus(&status);
    state.counters["framesPerMove"] =
        benchmark::Counter(static_cast<double>(status.framesShown), benchmark::Counter::kAvgIterations);
    vsgxClose();
}

void BM_DueFramePreviewWindow(benchmark::State& state) { DueFrame(state, "0"); }
BENCHMARK(BM_DueFramePreviewWindow)->Iterations(60);

void BM_DueFrameFullScreenWindow(benchmark::State& state) { DueFrame(state, "1"); }
BENCHMARK(BM_DueFrameFullScreenWindow)->Iterations(60);

// The move when the disc must really be drawn: the page is cleared first.
void BM_ShowStimulusColourRedrawingTheDisc(benchmark::State& state)
{
    VsgStimulusDevice device(Configuration("headless"));
    if (!OpenDevice(device)) {
        state.SkipWithError("the stimulus library did not open");
        return;
    }
    ColourTriple colour{};
    int n = 0;
    for (auto _ : state) {
        colour = MoveColour(n++);
        vsgSetDrawPage(256, 0, 0);
        device.ShowStimulusColour(colour);
    }
    vsgxClose();
}
BENCHMARK(BM_ShowStimulusColourRedrawingTheDisc);

// Only the palette: vsgPaletteSet and vsgPaletteWrite of a new colour.
void BM_PaletteChange(benchmark::State& state)
{
    VsgStimulusDevice device(Configuration("headless"));
    if (!OpenDevice(device)) {
        state.SkipWithError("the stimulus library did not open");
        return;
    }
    ColourTriple colour{};
    int n = 0;
    for (auto _ : state) {
        colour = MoveColour(n++);
        vsgPaletteSet(1, 255, &colour);
        vsgPaletteWrite(&colour, 1, 1);
    }
    vsgxClose();
}
BENCHMARK(BM_PaletteChange);

// The colour change alone (vsgPaletteSet and vsgPaletteWrite of a new
// colour, headless) through each kind of profile, the matrix ones the
// baseline: with a table profile each colour is found through the forward
// table by Newton's method, and a clipped one by a search along its hue
// line. `sweep`: the diagonal sweep above, a third of it beyond the
// gamut; else moves within 0.02 u'v' of the start-up white, all inside.
// `shown`: each change also makes the disc's 8-bit dithered tile, as the
// next frame does; with a forward table the dither mixes by light.
void ColourChange(benchmark::State& state, const char* profile, bool sweep, bool shown = false)
{
    VsgStimulusDevice device(Configuration("headless", "1", profile));
    if (!OpenDevice(device)) {
        state.SkipWithError("the stimulus library did not open");
        return;
    }
    if (shown) {
        // The program's disc in palette entry 1, on a page of its own.
        vsgSetDrawPage(256, 0, 0);
        vsgSetPen1(1);
        vsgDrawOval(0, 0, 935, 935);
        vsgSetDisplayPage(0);
    }
    ColourTriple colour{};
    int n = 0;
    // The slowest change of the run in this thread's processor time (the
    // wall clock's worst is the machine's scheduling): a colour the search
    // finds hard is one frame late however fast the mean is.
    const auto cpuMicroseconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    };
    double worst = 0;
    for (auto _ : state) {
        const double start = cpuMicroseconds();
        if (sweep) {
            colour = MoveColour(n++);
        } else {
            const int step = n++ % 400;
            const XyChromaticity xy = ChromaticityToXy(0.19 + step % 20 * 0.001, 0.46 + step / 20 * 0.001);
            colour = {xy.x, xy.y, StimulusLuminance};
        }
        vsgPaletteSet(1, 255, &colour);
        vsgPaletteWrite(&colour, 1, 1);
        if (shown) {
            std::uint8_t rgb[3];
            if (vsgxDisplayedPixel(512, 384, rgb) != 1) {
                state.SkipWithError("the disc is not palette entry 1");
                break;
            }
        }
        worst = std::max(worst, cpuMicroseconds() - start);
    }
    state.counters["worstMicroseconds"] = worst;
    VsgxStatus status{};
    vsgxGetStatus(&status);
    state.counters["clippedPerMove"] =
        benchmark::Counter(static_cast<double>(status.clipCount), benchmark::Counter::kAvgIterations);
    vsgxClose();
}

BENCHMARK_CAPTURE(ColourChange, BuiltInSrgbSweep, nullptr, true);
BENCHMARK_CAPTURE(ColourChange, ShaperMatrixSweep, "shaper-matrix.icc", true);
BENCHMARK_CAPTURE(ColourChange, LabClutSweep, "lab-clut.icc", true);
BENCHMARK_CAPTURE(ColourChange, XyzClutSweep, "xyz-clut.icc", true);
BENCHMARK_CAPTURE(ColourChange, ShaperMatrixNearWhite, "shaper-matrix.icc", false);
BENCHMARK_CAPTURE(ColourChange, LabClutNearWhite, "lab-clut.icc", false);
BENCHMARK_CAPTURE(ColourChange, XyzClutNearWhite, "xyz-clut.icc", false);
BENCHMARK_CAPTURE(ColourChange, ShaperMatrixNearWhiteShown, "shaper-matrix.icc", false, true);
BENCHMARK_CAPTURE(ColourChange, LabClutNearWhiteShown, "lab-clut.icc", false, true);
BENCHMARK_CAPTURE(ColourChange, XyzClutNearWhiteShown, "xyz-clut.icc", false, true);
BENCHMARK_CAPTURE(ColourChange, ShaperMatrixSweepShown, "shaper-matrix.icc", true, true);
BENCHMARK_CAPTURE(ColourChange, XyzClutSweepShown, "xyz-clut.icc", true, true);

// A palette change that repaints the whole 935-pixel disc of a 1024 by 768
// page, as a full-screen window's frame does: the new colour loaded into
// the lookup table, then the disc's square rendered into an image of the
// window's pixels. Every change a new colour, so every tile is made afresh.
void PaletteChangeRepaint(benchmark::State& state, vsgv8::DitherMode dither, QImage::Format format)
{
    vsgv8::Page page(1024, 768);
    const vsgv8::PixelRect disc = page.FillEllipse(0, 0, 935, 935, 1);
    vsgv8::LookupTable lookup(dither);
    QImage image(1024, 768, format);
    const QRect area = vsgv8::ImageArea(page, image.size(), disc);
    int n = 0;
    for (auto _ : state) {
        const double level = 0.3 + (n++ % 1000) * 1e-4;
        lookup.Load(1, {level, 0.9 - level, 0.5});
        vsgv8::RenderPage(page, lookup, image, area);
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(PaletteChangeRepaint, 8BitDitherOff, vsgv8::DitherMode::Off, QImage::Format_RGB32);
BENCHMARK_CAPTURE(PaletteChangeRepaint, 8BitDithered, vsgv8::DitherMode::Spatial, QImage::Format_RGB32);
BENCHMARK_CAPTURE(PaletteChangeRepaint, 10BitDitherOff, vsgv8::DitherMode::Off, QImage::Format_A2RGB30_Premultiplied);
BENCHMARK_CAPTURE(
    PaletteChangeRepaint, 10BitDithered, vsgv8::DitherMode::Spatial, QImage::Format_A2RGB30_Premultiplied);

}  // namespace

}  // namespace chromamatch

int main(int argc, char** argv)
{
    // The window benchmarks need an application: the offscreen platform
    // with a control and a stimulus screen, unless a display is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" STIMULUS_BENCH_SCREENS);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
