// Report text and start-point draw, each beside a baseline measured in the
// same run: compare the times of the pairs, not absolute figures.
#include "chromaticity/Plane.h"
#include "chromaticity/Random.h"
#include "chromaticity/StartPoint.h"
#include "chromaticity/StartPointCandidates.h"
#include "experiment/ExperimentState.h"
#include "report/FormatGeneral.h"
#include "report/Report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace chromamatch {

namespace {

// Doubles spread as report values are: chromaticities, whites, deviations
// and the odd residue.
std::vector<double> RandomDoubles(std::size_t count)
{
    std::mt19937_64 engine(1180);
    std::uniform_real_distribution<double> mantissa(0.0, 1.0);
    std::uniform_int_distribution<int> exponent(-20, 3);
    std::vector<double> values(count);
    for (double& v : values)
        v = mantissa(engine) * std::pow(10.0, exponent(engine));
    return values;
}

std::string Snprintf15g(double x)
{
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.15g", x);
    return std::string(buffer, static_cast<std::size_t>(length));
}

void FormatGeneralRandom(benchmark::State& state)
{
    const std::vector<double> values = RandomDoubles(4096);
    const RegionalSettings regional;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatGeneral(values[i++ & 4095], regional));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatGeneralRandom);

void BaselineSnprintf15gRandom(benchmark::State& state)
{
    const std::vector<double> values = RandomDoubles(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Snprintf15g(values[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BaselineSnprintf15gRandom);

std::unique_ptr<ExperimentState> FullState()
{
    auto experiment = std::make_unique<ExperimentState>();
    std::mt19937 engine(5);
    std::uniform_int_distribution<int> pixel(0, 767);
    for (int i = 1; i <= SampleCapacity; ++i) {
        experiment->AppendSample({pixel(engine) / 1180.0, pixel(engine) / 1180.0, pixel(engine) / 1180.0,
            pixel(engine) / 1180.0, 0.24, 0.46, 0.01, 1 + i % 32});
    }
    return experiment;
}

void BuildFullReport(benchmark::State& state)
{
    const auto experiment = FullState();
    const LocalDateTime now{2005, 3, 14, 9, 5, 7, 0};
    const RegionalSettings regional;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildReport(experiment->Recorded(), experiment->Presets(), now, regional));
    }
}
BENCHMARK(BuildFullReport)->Unit(benchmark::kMicrosecond);

// The same 1001 x 7 + 32 x 6 numbers through "%.15g", joined into lines.
void BaselineSnprintfFullReport(benchmark::State& state)
{
    const auto experiment = FullState();
    std::vector<double> summary(32 * 6);
    for (std::size_t i = 0; i < summary.size(); ++i)
        summary[i] = 0.01 + i * 1e-3;
    for (auto _ : state) {
        std::vector<std::string> lines;
        lines.reserve(1037);
        for (int i = 1; i <= SampleCapacity; ++i) {
            const Sample& s = experiment->Recorded()[static_cast<std::size_t>(i - 1)];
            std::string row = std::to_string(i) + ".";
            for (double v : {s.nextStartU, s.nextStartV, s.chosenU, s.chosenV, s.whiteU, s.whiteV, s.radius})
                row += ' ' + Snprintf15g(v);
            lines.push_back(std::move(row));
        }
        for (int n = 0; n < 32; ++n) {
            std::string row = std::to_string(n + 1);
            for (int f = 0; f < 6; ++f)
                row += ' ' + Snprintf15g(summary[n * 6 + f]);
            lines.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BaselineSnprintfFullReport)->Unit(benchmark::kMicrosecond);

// The check that finds no start point: the whole gamut lies in the circle.
void NoStartPointCheck(benchmark::State& state)
{
    const ReferenceWhite covering{0.24, 0.46, 0.2};
    GamutPixels();  // built once at the first draw of a run
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnyStartPointCandidate(covering));
    }
}
BENCHMARK(NoStartPointCheck)->Unit(benchmark::kMicrosecond);

void BaselineInGamutOverThePlane(benchmark::State& state)
{
    for (auto _ : state) {
        int count = 0;
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                count += InGamut(x, y);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BaselineInGamutOverThePlane)->Unit(benchmark::kMicrosecond);

class SteppingClock {
public:
    int operator()()
    {
        now_ = (now_ + 1) % 86'400'000;
        return now_;
    }

private:
    int now_ = 0;
};

void DrawStartPointStartUpWhite(benchmark::State& state)
{
    SteppingClock clock;
    const ReferenceWhite white{0.24, 0.46, 0.01};
    GamutPixels();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawStartPoint(white, std::ref(clock)));
    }
}
BENCHMARK(DrawStartPointStartUpWhite);

// A circle leaving three gamut pixels: a second of readings, then the
// uniform draw among the candidates.
void DrawStartPointFewCandidates(benchmark::State& state)
{
    SteppingClock clock;
    std::vector<double> distances;
    for (const StartPoint& p : GamutPixels())
        distances.push_back(std::hypot(p.planeX / 1180.0 - 0.24, p.planeY / 1180.0 - 0.46));
    std::sort(distances.rbegin(), distances.rend());
    const ReferenceWhite white{0.24, 0.46, (distances[2] + distances[3]) / 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawStartPoint(white, std::ref(clock)));
    }
}
BENCHMARK(DrawStartPointFewCandidates)->Unit(benchmark::kMicrosecond);

void BaselineOneGeneratorDraw(benchmark::State& state)
{
    int seed = 0;
    for (auto _ : state) {
        SplitMix64 generator(static_cast<std::uint64_t>(++seed));
        benchmark::DoNotOptimize(generator.Below(PlaneSize));
        benchmark::DoNotOptimize(generator.Below(PlaneSize));
    }
}
BENCHMARK(BaselineOneGeneratorDraw);

}  // namespace

}  // namespace chromamatch

BENCHMARK_MAIN();
