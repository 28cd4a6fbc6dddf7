#include "console/FileReportSink.h"

#include "report/WriteReport.h"

namespace chromamatch {

void FileReportSink::WriteReport(const std::string& fileName)
{
    chromamatch::WriteReport(
        fileName, state_.samples.Recorded(state_.sampleCount), state_.presets, clock_.LocalNow(), regional_.Current());
}

}  // namespace chromamatch
