#pragma once

#include "chromaticity/UtcClock.h"
#include "experiment/LabelSink.h"
#include "experiment/PointerPlacer.h"
#include "experiment/ReportSink.h"
#include "experiment/SampleJournal.h"
#include "experiment/StimulusDevice.h"
#include "experiment/ToneSink.h"
#include "report/RegionalSettings.h"

// Everything outside the experiment record that its operations reach.
struct World {
    LabelSink& labels;
    ToneSink& tones;
    PointerPlacer& pointer;
    StimulusDevice& stimulus;
    UtcClock& clock;
    RegionalSource& regional;
    ReportSink& reports;
    SampleJournal& journal;
};
