#include "plot/PlotRenderer.h"
#include "plot/PlotWriter.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A full table: 1001 matches under five presets, scattered about their
// whites as in a long session.
ParsedReport FullReport()
{
    ParsedReport r{};
    r.timestamp = "2026-12-15 14:32:08";
    std::mt19937 random(1001);
    std::normal_distribution<double> spread(0.0, 0.005);
    std::uniform_int_distribution<int> pixel(150, 490);
    const double whites[5][2] = {{0.20, 0.47}, {0.24, 0.46}, {0.27, 0.49}, {0.22, 0.42}, {0.30, 0.45}};
    for (int i = 0; i < 1001; ++i) {
        const int p = i % 5;
        const double u = std::round((whites[p][0] + spread(random)) * 1180) / 1180;
        const double v = std::round((whites[p][1] + spread(random)) * 1180) / 1180;
        r.samples.push_back({pixel(random) / 1180.0, (pixel(random) + 200) / 1180.0, u, v, whites[p][0],
                             whites[p][1], 0.02, p + 1});
    }
    for (PresetSummary& s : r.summaries)
        s = {0.01, 0.01, 0, 0, 0, 0};
    return r;
}

// Baseline: filling the picture's image with its background.
void BM_FillImage(benchmark::State& state)
{
    QImage image(DefaultPlotSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillImage)->Unit(benchmark::kMillisecond);

void BM_RenderFullReport(benchmark::State& state)
{
    const PlotRenderer renderer(FullReport(), "data.txt", {state.range(0) != 0, false});
    QImage image(renderer.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.render(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderFullReport)->ArgName("starts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Rendering and PNG encoding into memory.
void BM_RenderFullReportToPng(benchmark::State& state)
{
    const PlotRenderer renderer(FullReport(), "data.txt", {});
    for (auto _ : state) {
        QImage image(renderer.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        renderer.render(painter);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(png.data());
        state.counters["bytes"] = static_cast<double>(png.size());
    }
}
BENCHMARK(BM_RenderFullReportToPng)->Unit(benchmark::kMillisecond);

// What the program does: parse aside, render, encode and replace the file.
void BM_WritePlotPngFile(benchmark::State& state)
{
    const PlotRenderer renderer(FullReport(), "data.txt", {});
    QTemporaryDir dir;
    const QString path = dir.filePath("data.png");
    for (auto _ : state)
        WritePlot(renderer, path, PlotFormat::Png);
}
BENCHMARK(BM_WritePlotPngFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
