#include "report/SaveLines.h"

#include "report/IoError.h"
#include "report/Report.h"

namespace chromamatch {

void SaveLines(const std::string& fileName, const std::vector<std::string>& lines, Staging staging)
{
    if (const int error = ReplaceFile(fileName, ReportText(lines), staging); error != 0)
        throw IoError::FromErrno(error).AboutFile(fileName);
}

}  // namespace chromamatch
