#pragma once

#include "chromaticity/Plane.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// The journal's columns of the trial's own start point: u' and v' where the
// pointer was placed before the sample (the start-up placement for sample
// 1). Journals written before these columns existed lack them.
inline constexpr std::string_view TrialStartUColumn = "trial_start_u";
inline constexpr std::string_view TrialStartVColumn = "trial_start_v";

// A journal's text split into the layout the journal parser reads and the
// trial-start columns beside it.
struct TrialStartSplit {
    std::string journal;  // the text without the two columns, line for line
    bool hadColumns = false;
    // One entry per data line (the header excluded), in order: empty in a
    // row that leaves the columns empty (a preset store).
    std::vector<std::optional<UvChromaticity>> starts;
};

// Takes the two columns out of every line when the header names both (the
// rest goes to the journal parser unchanged); otherwise returns the text as
// it is. Throws JournalParseError naming the line for a row of another
// field count than its header, or a start that is not a number or lies
// beyond `bound` in size.
TrialStartSplit SplitTrialStarts(std::string_view text, double bound);

}  // namespace chromamatch
