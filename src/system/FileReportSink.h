#pragma once

#include "experiment/ReportSink.h"

namespace chromamatch {

// Report files named relative to the current working directory, each
// replaced as a whole (SaveLines).
class FileReportSink : public ReportSink {
public:
    void Replace(const std::string& fileName, const std::vector<std::string>& lines) override;
};

}  // namespace chromamatch
