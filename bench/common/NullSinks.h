#pragma once

// Sinks of the experiment's world that do nothing, for benchmarks that time
// the operations themselves. What they are handed is kept observable, so the
// compiler cannot drop the work that produced it.

#include "experiment/LabelSink.h"
#include "experiment/PointerPlacer.h"
#include "experiment/RegionalSource.h"
#include "experiment/ReportSink.h"
#include "experiment/StimulusDevice.h"
#include "experiment/ToneSink.h"

#include <benchmark/benchmark.h>

#include <string>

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
    void ShowStimulusColour(const ColourTriple& colour) override { benchmark::DoNotOptimize(&colour); }
};
class FixedRegional : public RegionalSource {
public:
    RegionalSettings Current() const override { return {}; }
};
class NullReports : public ReportSink {
public:
    void WriteReport(const std::string&) override {}
};
