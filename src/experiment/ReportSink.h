#pragma once

#include <string>

namespace chromamatch {

// Replaces the named report file with the report of the experiment as it
// stands. Throws IoError when the file cannot be written.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void WriteReport(const std::string& fileName) = 0;
};

}  // namespace chromamatch
