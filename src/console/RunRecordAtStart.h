#pragma once

#include "report/JournalRow.h"
#include "runrecord/ProfileFacts.h"
#include "runrecord/StimulusOutputFacts.h"
#include "runrecord/VideoLookupTableFacts.h"
#include "settings/EffectiveSettings.h"

#include <string>
#include <string_view>

namespace chromamatch {

// Writes the run's record beside its journal (see RunRecord.h), before the
// window takes its first click. Returns the message for the operator when it
// cannot be written, else the empty text.
std::string WriteRunRecordAtStart(const std::string& journalPath, UtcTime start, std::string_view version,
    const EffectiveSettings& settings, const std::string& stimulusLibraryVersion, const ProfileFacts& profile,
    const StimulusOutputFacts& output, const VideoLookupTableFacts& videoTable);

}  // namespace chromamatch
