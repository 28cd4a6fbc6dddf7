#pragma once

#include "report/RegionalSettings.h"

#include <ostream>
#include <string>
#include <vector>

namespace chromamatch {

// chromamatch-report JOURNAL [OUTPUT]: the report of a run rebuilt from its
// journal, in the form of "data.txt" and written the same way, with the time
// stamp of the journal's last row in local time and the given regional
// settings. Without OUTPUT it writes "data.txt" in the current folder, and
// only if there is none. Returns the exit status: 0 written; 1 the report
// could not be written; 2 bad arguments, a journal that cannot be read or is
// broken, or an existing "data.txt" - no file is written then.
int RunReportCommand(
    const std::vector<std::string>& args, const RegionalSettings& regional, std::ostream& out, std::ostream& err);

}  // namespace chromamatch
