// The journal on the click path: a click (RecordSample, tones silent) whose
// sample is appended to a journal file and flushed to the disk with
// fdatasync, beside the same click without a journal, in the same run. The
// journal lies in a fresh folder under the working directory, so run it from
// a folder on the disk that matters (the build folder, or the user's data
// folder's disk); the label names the file system type.
#include "common/NullSinks.h"
#include "experiment/ExperimentState.h"
#include "experiment/Sampling.h"
#include "system/FileJournal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <sys/vfs.h>
#include <unistd.h>

namespace chromamatch {

namespace {

constexpr long TmpfsMagic = 0x01021994;

// A mid-run record: 100 samples, the pointer on an in-gamut colour.
std::unique_ptr<ExperimentState> MidRun()
{
    auto state = std::make_unique<ExperimentState>();
    for (int n = 1; n <= 100; ++n)
        state->AppendSample({0.2, 0.45, 0.2 + n * 1e-4, 0.45 - n * 1e-4, 0.24, 0.46, 0.01, 1});
    NullStimulus stimulus;
    state->ShowPointer(295, 555, {0.25, 0.47}, {0, 0}, stimulus);
    return state;
}

struct ScopedFolder {
    ScopedFolder()
    {
        std::string pattern = (std::filesystem::current_path() / "journal-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~ScopedFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

void Click(benchmark::State& bench, SampleJournal* journal)
{
    const NullWorld null(journal);
    const auto midRun = MidRun();
    auto state = MidRun();
    for (auto _ : bench) {
        RecordSample(*state, null.world);
        bench.PauseTiming();
        // The table never fills; the numbers in the journal repeat.
        if (state->Samples().Full())
            *state = *midRun;
        bench.ResumeTiming();
    }
}

void ClickWithoutJournal(benchmark::State& bench) { Click(bench, nullptr); }
BENCHMARK(ClickWithoutJournal)->Unit(benchmark::kMicrosecond);

void ClickWithJournal(benchmark::State& bench)
{
    ScopedFolder folder;
    int told = 0;
    FileJournal journal(folder.path, FileJournal::SystemNow(), ::getpid(), [&](const std::string&) { ++told; });
    journal.Open();
    struct statfs fs {};
    ::statfs(folder.path.c_str(), &fs);
    bench.SetLabel(fs.f_type == TmpfsMagic ? "tmpfs: fdatasync costs nothing here" : "journal on disk");
    Click(bench, &journal);
    if (told != 0)
        bench.SkipWithError("the journal could not be written");
}
BENCHMARK(ClickWithJournal)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace chromamatch

BENCHMARK_MAIN();
