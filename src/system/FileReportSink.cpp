#include "system/FileReportSink.h"

#include "report/Report.h"
#include "system/SaveLines.h"

namespace chromamatch {

void FileReportSink::WriteReport(const std::string& fileName)
{
    SaveLines(fileName,
        BuildReport(
            state_.samples.Recorded(state_.sampleCount), state_.presets, clock_.LocalNow(), regional_.Current()));
}

}  // namespace chromamatch
