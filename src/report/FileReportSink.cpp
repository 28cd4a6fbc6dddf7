#include "report/FileReportSink.h"

#include "report/WriteReport.h"

void FileReportSink::WriteReport(const std::string& fileName)
{
    ::WriteReport(fileName, state_, clock_, regional_.Current());
}
