#include "system/FileReportSink.h"

#include "report/SaveLines.h"

namespace chromamatch {

void FileReportSink::Replace(const std::string& fileName, const std::vector<std::string>& lines)
{
    SaveLines(fileName, lines);
}

}  // namespace chromamatch
