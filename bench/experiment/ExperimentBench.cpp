// Cost of the experiment's event operations over sinks that do nothing, each
// beside a baseline measured in the same run: one label-text formatting call
// for a pointer move and a key-down, one pass over a full table for a click.

#include "common/NullSinks.h"
#include "experiment/ExperimentState.h"
#include "experiment/KeyDown.h"
#include "experiment/PointerTracking.h"
#include "experiment/Sampling.h"
#include "report/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace chromamatch {

namespace {

std::unique_ptr<ExperimentState> StartState() { return std::make_unique<ExperimentState>(); }

void LabelFormatBaseline(benchmark::State& bench)
{
    const FixedRegional regional;
    double value = 13.0;
    for (auto _ : bench) {
        std::string text = FormatFixed(value, 4, regional.Current());
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LabelFormatBaseline);

void TrackPointerMove(benchmark::State& bench)
{
    NullWorld null;
    auto state = StartState();
    // Alternately inside the gamut and outside it (with its cue).
    const int positions[][2] = {{556, 267}, {300, 100}};
    int i = 0;
    for (auto _ : bench) {
        TrackPointer(*state, null.world, positions[i][0], positions[i][1]);
        i ^= 1;
    }
}
BENCHMARK(TrackPointerMove);

void KeyDownEvent(benchmark::State& bench)
{
    NullWorld null;
    auto state = StartState();
    // Right then Left: every stage runs and 38 labels are written each time.
    const int keys[] = {VirtualKey::Right, VirtualKey::Left};
    int i = 0;
    for (auto _ : bench) {
        FormKeyDown(*state, null.world, keys[i]);
        i ^= 1;
    }
}
BENCHMARK(KeyDownEvent);

constexpr int FullishTable = 1000;

std::unique_ptr<ExperimentState> TableOf1000()
{
    auto state = StartState();
    for (int n = 1; n <= FullishTable; ++n)
        state->AppendSample({0.2, 0.45, 0.2 + n * 1e-4, 0.45 - n * 1e-4, 0.24, 0.46, 0.01, 1});
    NullStimulus stimulus;
    state->ShowPointer(0, 0, {0.25, 0.47}, {0, 0}, stimulus);
    return state;
}

void TablePassBaseline(benchmark::State& bench)
{
    auto state = TableOf1000();
    for (auto _ : bench) {
        double sum = 0;
        for (const Sample& sample : state->Recorded())
            sum += sample.chosenU;
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TablePassBaseline);

void RecordSampleOn1000(benchmark::State& bench)
{
    NullWorld null;
    const auto table = TableOf1000();
    auto state = TableOf1000();
    for (auto _ : bench) {
        RecordSample(*state, null.world);
        bench.PauseTiming();
        *state = *table;
        bench.ResumeTiming();
    }
}
BENCHMARK(RecordSampleOn1000);

}  // namespace

}  // namespace chromamatch

BENCHMARK_MAIN();
