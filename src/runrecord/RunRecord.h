#pragma once

#include "report/JournalRow.h"
#include "runrecord/DiscGeometry.h"
#include "runrecord/ProfileFacts.h"
#include "runrecord/StimulusOutputFacts.h"
#include "runrecord/VideoLookupTableFacts.h"
#include "runrecord/WindowPlacementFacts.h"
#include "settings/EffectiveSettings.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace chromamatch {

// How a run ended: the closing report asked for by a close of the window
// (Alt+F4, the window manager), an ending signal (SIGTERM, SIGINT, SIGHUP),
// the display's connection lost, or a defect.
enum class RunEnding { Close, Signal, DisplayLost, Defect };

// The end of a run, added to its record when it ends.
struct RunEnd {
    UtcTime time{};
    int samples = 0;  // the samples recorded in the run
    RunEnding how = RunEnding::Close;
};

// What a run was measured under, kept beside its journal so that a data set
// can be tied to its calibration later.
struct RunRecord {
    std::string programVersion;
    std::string sourceCommit;  // `git describe --always --dirty` of the build, or "unknown"
    std::string stimulusLibraryVersion;  // as the loaded library reports it
    std::string hostName;
    UtcTime start{};  // the journal's run_start
    std::string journal;  // the journal's file name
    const EffectiveSettings* settings = nullptr;
    ProfileFacts profile;
    // The stimulus output's video lookup table found at start-up.
    VideoLookupTableFacts videoLookupTable;
    StimulusOutputFacts output;
    double stimulusLuminance = 0;  // cd/m2, the Y of every stimulus colour
    DiscGeometry disc;
    std::optional<RunEnd> end;  // nothing while the run goes on
    // Where the windows were found after mapping; nothing until they were.
    std::optional<WindowPlacementFacts> placement;
};

// The record as a JSON object, UTF-8, indented, one field a line; the fields
// are described in chromamatch(1).
QByteArray RunRecordJson(const RunRecord& record);

// The record's file name beside a journal: its name with ".json" for ".csv".
std::string RunRecordPath(const std::string& journalPath);

// The record's path in the report folder where no journal could be made:
// "chromamatch-run-2026-03-14T090507Z-4711.json", by the run's start and
// process id as a journal's name is, so that no two runs share it.
std::string RunRecordPathWithoutJournal(const std::string& reportFolder, UtcTime runStart, long pid);

// "close", "signal", "display_lost", "defect": the record's "ending".
const char* RunEndingName(RunEnding how);

}  // namespace chromamatch
