#pragma once

#include "runrecord/ProfileFacts.h"
#include "runrecord/StimulusOutputFacts.h"
#include "runrecord/VideoLookupTableFacts.h"
#include "stimulus/StimulusFacts.h"

#include <string>

namespace chromamatch {

// The stimulus library's facts in the run record's words (see RunRecord.h);
// the monitor's EDID is looked up by the screen name the library reports.
ProfileFacts RecordedProfile(const StimulusFacts::Profile& profile, const std::string& path);
StimulusOutputFacts RecordedOutput(const StimulusFacts::Output& output);
VideoLookupTableFacts RecordedVideoTable(const StimulusFacts& facts);

}  // namespace chromamatch
