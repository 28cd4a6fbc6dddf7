#include "system/FileReportSink.h"

#include "fakes/TemporaryDirectory.h"
#include "fakes/WorkingDirectory.h"

#include <gtest/gtest.h>

namespace chromamatch {

TEST(FileReportSink, ReplacesTheFileOfTheWorkingDirectoryWithTheLines)
{
    ScopedWorkingDirectory directory;
    WriteBytes("data.txt", "an older report, longer than the new one\r\n");
    FileReportSink sink;
    ReportSink& reports = sink;
    reports.Replace("data.txt", {"2005-03-14 0:00:01", "sorsz."});
    reports.Replace("asvdata.txt", {"first"});
    EXPECT_EQ(ReadBytes("data.txt"), "2005-03-14 0:00:01\r\nsorsz.\r\n");
    EXPECT_EQ(ReadBytes("asvdata.txt"), "first\r\n");
}

}  // namespace chromamatch
