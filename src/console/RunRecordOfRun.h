#pragma once

#include "record/JournalPermissions.h"
#include "runrecord/RunRecord.h"

#include "runrecord/ProfileFacts.h"
#include "runrecord/StimulusOutputFacts.h"
#include "runrecord/VideoLookupTableFacts.h"
#include "settings/EffectiveSettings.h"

#include <string>
#include <string_view>

namespace chromamatch {

// Which build is running, as its record and --version name it.
struct ProgramBuild {
    std::string_view version;  // "0.1"
    std::string_view sourceCommit;  // `git describe --always --dirty` at configure time, or "unknown"
};

// The record's items at start-up: the build, the host, the run's start and
// labels, the settings in force, and the stimulus as the library granted it
// with the disc's size and visual angle. journalPath is empty where no
// journal could be made.
RunRecord RecordAtStart(const ProgramBuild& build, UtcTime start, const std::string& journalPath,
    const EffectiveSettings& settings, const std::string& stimulusLibraryVersion, const ProfileFacts& profile,
    const StimulusOutputFacts& output, const VideoLookupTableFacts& videoTable);

// A run's record (see RunRecord.h) from start-up to the end: written before
// the window takes its first click, and written again, whole, with the end
// items once the run ends, however it ends.
class RunRecordOfRun {
public:
    // The record's file at path: beside the journal, or in the report folder
    // where no journal could be made.
    RunRecordOfRun(RunRecord record, std::string path, JournalPermissions permissions);

    // Each returns the message for the operator when the record cannot be
    // written, else the empty text.
    std::string WriteAtStart();
    // The end items added to every item of the start, and the file replaced
    // as a whole (a failure leaves the start's record in place). Nothing is
    // written when the start's record was not, nor a second time.
    std::string WriteAtEnd(const RunEnd& end);
    // Where the windows were found after mapping, and the file replaced as a
    // whole; nothing is written when the start's record was not, or once the
    // end's was.
    std::string WritePlacement(const WindowPlacementFacts& placement);

    const std::string& Path() const { return path_; }
    const RunRecord& Record() const { return record_; }

private:
    RunRecord record_;
    std::string path_;
    JournalPermissions permissions_;
    bool written_ = false;
};

}  // namespace chromamatch
