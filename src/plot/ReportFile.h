#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace chromamatch {

// The most chromamatch-plot reads of a report: a full report of 1001
// samples is under 200 kB, so this leaves room for any honest file while a
// device such as /dev/zero, or a pipe that never ends, is cut off early.
inline constexpr std::size_t MaxReportBytes = std::size_t{64} << 20;
inline constexpr const char* MaxReportSize = "64 MiB";

// The file cannot be read, or holds more than the limit; the message says
// which, with the operating system's cause.
class ReportReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReportFile {
    std::string text;
    bool regular;  // a regular file, not a pipe or a device
};

// Reads the whole file, at most `limit` bytes of it. A regular file larger
// than that is refused before anything is read; any other file (a pipe, a
// device) is read until its end or until it has given more than `limit`.
ReportFile ReadReportFile(const std::string& path, std::size_t limit = MaxReportBytes);

}  // namespace chromamatch
