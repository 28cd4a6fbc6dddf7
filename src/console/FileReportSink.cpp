#include "console/FileReportSink.h"

#include "report/WriteReport.h"

void FileReportSink::WriteReport(const std::string& fileName)
{
    ::WriteReport(fileName, state_.samples.Recorded(state_.sampleCount), state_.presets, clock_.LocalNow(),
                  regional_.Current());
}
