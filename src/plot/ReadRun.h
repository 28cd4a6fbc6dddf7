#pragma once

#include "plot/PlotRun.h"
#include "report/ChromaticityBound.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// An input that cannot be read or is not a complete report or journal. The
// message names the file (as Printable) and, where there is one, the line.
class RunReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a journal's text begins: its first column's name.
inline constexpr std::string_view JournalFirstColumn = "run_start,";

struct LoadedRun {
    PlotRun run;
    bool regular;  // a regular file, which a picture can be put beside
    std::vector<std::string> warnings;  // things left out, each naming the file
};

// Reads one input, a report ("data.txt", "asvdata.txt") or a journal (told
// by its header), each bounded by MaxReportBytes. A journal's run record
// beside it ("<journal>.json", or the journal's name with ".json" in place
// of ".csv"), where present and readable, gives the run its observer and
// session labels. Throws RunReadError.
LoadedRun ReadRun(const std::string& path);

// The same for a text already read from `path` (which names the run and
// finds its record); regular is false.
LoadedRun ParseRunText(const std::string& text, const std::string& path);

}  // namespace chromamatch
