#pragma once

#include "record/ReferenceWhite.h"
#include "record/Sample.h"

#include <chrono>
#include <optional>
#include <variant>

namespace chromamatch {

// Wall-clock time in UTC, to the millisecond.
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// A point of the CIE 1976 UCS diagram.
struct TrialStart {
    double u;
    double v;
};

// A recorded sample as the journal keeps it: the report's row, the number it
// was recorded under, the chosen colour's CIE 1931 (x, y), the gamut and
// tolerance-circle tests at the chosen point, whether the stimulus monitor
// showed that colour exactly or had to clip it (each 1 or 0 on disk), and
// where this sample's own trial began: the report's start point is the next
// trial's, drawn at this click.
struct JournalSample {
    int number;
    Sample sample;
    double x;
    double y;
    bool inGamut;
    bool inCircle;
    bool inMonitor;
    // Absent in journals written before the trial start was kept.
    std::optional<TrialStart> trialStart;
    // Whether the pointer really stood on the trial start when the trial
    // began; absent in journals written before it was checked.
    std::optional<bool> startReached;
};

// A white stored into a preset slot (1 to 32). The report's summary shows the
// slots' whites, so the journal keeps every store to rebuild them.
struct JournalPresetStore {
    int slot;
    ReferenceWhite white;
    int samplesBefore;  // samples recorded before the store
};

// One row of a run's journal.
struct JournalRow {
    UtcTime runStart;
    UtcTime time;  // of the click, or of the store
    std::variant<JournalSample, JournalPresetStore> event;
};

}  // namespace chromamatch
