#pragma once

#include "record/ReferenceWhite.h"
#include "record/Sample.h"

#include <chrono>
#include <variant>

namespace chromamatch {

// Wall-clock time in UTC, to the millisecond.
using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// A recorded sample as the journal keeps it: the report's row, the number it
// was recorded under, the chosen colour's CIE 1931 (x, y), the gamut and
// tolerance-circle tests at the chosen point, and whether the stimulus monitor
// showed that colour exactly or had to clip it (each 1 or 0 on disk).
struct JournalSample {
    int number;
    Sample sample;
    double x;
    double y;
    bool inGamut;
    bool inCircle;
    bool inMonitor;
};

// A white stored into a preset slot (1 to 32). The report's summary shows the
// slots' whites, so the journal keeps every store to rebuild them.
struct JournalPresetStore {
    int slot;
    ReferenceWhite white;
};

// One row of a run's journal.
struct JournalRow {
    UtcTime runStart;
    UtcTime time;  // of the click, or of the store
    std::variant<JournalSample, JournalPresetStore> event;
};

}  // namespace chromamatch
