#pragma once

// Sinks of the experiment's world that do nothing, for benchmarks that time
// the operations themselves. What they are handed is kept observable, so the
// compiler cannot drop the work that produced it.

#include "experiment/LabelSink.h"
#include "experiment/LocalClock.h"
#include "experiment/PointerPlacer.h"
#include "experiment/RegionalSource.h"
#include "experiment/ReportSink.h"
#include "experiment/SampleJournal.h"
#include "experiment/StimulusDevice.h"
#include "experiment/ToneSink.h"
#include "experiment/World.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace chromamatch {

class NullLabels : public LabelSink {
public:
    void SetLabelText(int, const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
};
class NullTones : public ToneSink {
public:
    void Beep(int, int) override {}
};
class NullPointer : public PointerPlacer {
public:
    void SetCursorPos(int, int) override {}
};
class NullStimulus : public StimulusDevice {
public:
    int OpenStimulusDevice() override { return 0; }
    void ConfigureStimulusDevice() override {}
    bool ShowStimulusColour(const ColourTriple& colour) override
    {
        benchmark::DoNotOptimize(&colour);
        return true;
    }
};
class FixedRegional : public RegionalSource {
public:
    RegionalSettings Current() const override { return {}; }
};
class NullReports : public ReportSink {
public:
    void Replace(const std::string&, const std::vector<std::string>& lines) override
    {
        benchmark::DoNotOptimize(lines.data());
    }
};
class NullJournal : public SampleJournal {
public:
    void AppendSample(const JournalSample& sample) override { benchmark::DoNotOptimize(&sample); }
    void AppendPresetStore(const JournalPresetStore& store) override { benchmark::DoNotOptimize(&store); }
};

class FixedLocalClock : public LocalClock {
public:
    LocalDateTime LocalNow() override { return {2005, 3, 14, 9, 5, 7, 250}; }
};

// Advances a millisecond per reading, as a busy draw sees a real clock: a
// clock that stood still would repeat one failing attempt.
class SteppingClock : public UtcClock {
public:
    int MillisecondsSinceMidnight() override { return now = (now + 1) % 86'400'000; }
    int now = 12 * 3'600'000;
};

// The whole world over null sinks; the journal may be a real one.
struct NullWorld {
    explicit NullWorld(SampleJournal* realJournal = nullptr)
        : world{labels, tones, pointer, stimulus, clock, localClock, regional, reports,
              realJournal != nullptr ? *realJournal : journal}
    {}
    NullLabels labels;
    NullTones tones;
    NullPointer pointer;
    NullStimulus stimulus;
    SteppingClock clock;
    FixedLocalClock localClock;
    FixedRegional regional;
    NullReports reports;
    NullJournal journal;
    World world;
};

}  // namespace chromamatch
