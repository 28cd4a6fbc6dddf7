#pragma once

#include "record/PresetSlots.h"
#include "record/Sample.h"
#include "report/TextParseError.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// One summary row of a report: the white stored in the preset slot when the
// report was written, and the statistics of that preset's samples.
struct PresetSummary {
    double whiteU;
    double whiteV;
    double meanU;
    double meanV;
    double sdU;
    double sdV;
};

// A report as read back from its text. The samples keep their recording
// order; summaries[n - 1] is the row of preset number n.
struct ParsedReport {
    std::string timestamp;  // the first line, in the writer's regional form
    std::vector<Sample> samples;
    std::array<PresetSummary, PresetCount> summaries;
};

// A text that is not a complete report; LineNumber() is 0 for an empty file.
class ReportParseError : public TextParseError {
public:
    using TextParseError::TextParseError;
};

// Reads the text of a report file. Lines may end in CR LF or LF; numbers may
// use "." or "," as decimal separator, as the writer's regional settings
// chose. Throws ReportParseError naming the first line that does not fit;
// its message shows pieces of the text through Quoted. A u' or v' field
// (start, chosen, white, mean) larger in size than chromaticityBound is
// refused too; by default every finite number is read, as the writer may
// have written it.
ParsedReport ParseReport(std::string_view text, double chromaticityBound = HUGE_VAL);

}  // namespace chromamatch
