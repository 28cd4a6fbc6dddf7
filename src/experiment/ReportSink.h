#pragma once

#include <string>
#include <vector>

namespace chromamatch {

// Replaces the named report file as a whole with the given lines. Throws
// IoError when the file cannot be written.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void Replace(const std::string& fileName, const std::vector<std::string>& lines) = 0;
};

}  // namespace chromamatch
