#pragma once

#include "report/JournalRow.h"
#include "runrecord/ProfileFacts.h"
#include "runrecord/StimulusOutputFacts.h"
#include "runrecord/VideoLookupTableFacts.h"
#include "settings/EffectiveSettings.h"

#include <QByteArray>

#include <string>

namespace chromamatch {

// What a run was measured under, kept beside its journal so that a data set
// can be tied to its calibration later.
struct RunRecord {
    std::string programVersion;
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
};

// The record as a JSON object, UTF-8, indented, one field a line; the fields
// are described in chromamatch(1).
QByteArray RunRecordJson(const RunRecord& record);

// The record's file name beside a journal: its name with ".json" for ".csv".
std::string RunRecordPath(const std::string& journalPath);

}  // namespace chromamatch
