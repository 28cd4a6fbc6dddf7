#include "plot/PlotCommand.h"
#include "plot/PlotRenderer.h"
#include "plot/PlotWriter.h"
#include "report/JournalFormat.h"
#include "report/ReportParser.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

namespace chromamatch {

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
        r.samples.push_back(
            {pixel(random) / 1180.0, (pixel(random) + 200) / 1180.0, u, v, whites[p][0], whites[p][1], 0.02, p + 1});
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
    QImage image(renderer.Size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.Render(painter);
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
        QImage image(renderer.Size(), QImage::Format_RGB32);
        QPainter painter(&image);
        renderer.Render(painter);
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

// A made-up report of `rows` samples, each under a white of its own, spread
// over 32 presets: what a damaged or hostile file can hold.
std::string DistinctWhitesText(int rows)
{
    std::string text = "2026-12-16 7:00:00\r\nsorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.\r\n";
    char row[160];
    for (int i = 1; i <= rows; ++i) {
        std::snprintf(row, sizeof row, "%d. 0.3 0.4 %.15g %.15g %.15g %.15g 0.01 %d\r\n", i, 0.2 + (i % 997) * 1e-4,
            0.46 + (i % 991) * 1e-4, 0.2 + i * 1e-7, 0.45 + (i % 1000) * 1e-5, i % 32 + 1);
        text += row;
    }
    text += std::string(91, '-') + "\r\nPres. uw' vw' avg-u' avg-v' sd-u' sd-v' \r\n";
    for (int n = 1; n <= 32; ++n)
        text += std::to_string(n) + " 0.01 0.01 0 0 0 0\r\n";
    return text;
}

// Reading, grouping and drawing a report whose every row has its own
// white; 1000 rows are the baseline the larger counts are compared with,
// per row (items_per_second): near-equal rates mean n log n at most.
void BM_PlotDistinctWhites(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string text = DistinctWhitesText(rows);
    QImage image(DefaultPlotSize, QImage::Format_RGB32);
    for (auto _ : state) {
        const PlotRenderer renderer(ParseReport(text, 10), "made-up.txt", {});
        QPainter painter(&image);
        renderer.Render(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_PlotDistinctWhites)->ArgName("rows")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotDistinctWhites)
    ->ArgName("rows")
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A full run's journal: FullReport's samples, with the run's own start.
std::string FullJournal(int run)
{
    using namespace std::chrono;
    const UtcTime start = sys_days{year{2026} / 12 / 16} + hours{9} + minutes{run};
    std::string text = std::string(JournalHeader()) + "\r\n";
    const ParsedReport report = FullReport();
    for (std::size_t i = 0; i < report.samples.size(); ++i) {
        const Sample& s = report.samples[i];
        const XyChromaticity xy = ChromaticityToXy(s.chosenU, s.chosenV);
        text += FormatJournalRow({start, start + seconds{static_cast<long>(i) + 1},
            JournalSample{static_cast<int>(i) + 1, s, xy.x, xy.y, 1, 1, 1, TrialStart{s.nextStartU, s.nextStartV}}});
    }
    return text;
}

// The whole command on `runs` journals of 1001 samples each, as a lab runs
// it: reading, grouping, drawing with start lines, PNG file, summary table.
// One run is the baseline: ten should take about ten times as long, or less.
void BM_PlotRunsCommand(benchmark::State& state)
{
    const int runs = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    std::vector<std::string> args;
    for (int r = 0; r < runs; ++r) {
        const std::string path = dir.filePath(QStringLiteral("run%1.csv").arg(r)).toStdString();
        const std::string text = FullJournal(r);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        args.push_back(path);
    }
    for (const char* option : {"--starts", "--table"})
        args.push_back(option);
    args.push_back(dir.filePath("summary.csv").toStdString());
    args.push_back(dir.filePath("runs.png").toStdString());
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunPlotCommand(args, out, err) != PlotExitOk)
            state.SkipWithError(err.str().c_str());
    }
    state.SetItemsProcessed(state.iterations() * runs);
}
BENCHMARK(BM_PlotRunsCommand)->ArgName("runs")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace chromamatch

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
