#pragma once

#include "experiment/LabelSink.h"
#include "experiment/LocalClock.h"
#include "experiment/PointerPlacer.h"
#include "experiment/RegionalSource.h"
#include "experiment/ReportSink.h"
#include "experiment/SampleJournal.h"
#include "experiment/StimulusDevice.h"
#include "experiment/ToneSink.h"
#include "experiment/UtcClock.h"

namespace chromamatch {

// Everything outside the experiment record that its operations reach. Each
// interface has its header beside this one; the console's adapters and the
// tests' recording fakes implement them.
struct World {
    LabelSink& labels;
    ToneSink& tones;
    PointerPlacer& pointer;
    StimulusDevice& stimulus;
    UtcClock& clock;
    LocalClock& localClock;
    RegionalSource& regional;
    ReportSink& reports;
    SampleJournal& journal;
};

}  // namespace chromamatch
