#include "system/FileReportSink.h"

#include "fakes/FakeWorld.h"
#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace chromamatch {

TEST(FileReportSink, WritesInTheWorkingDirectoryWithTheSettingsOfTheMoment)
{
    TemporaryDirectory dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());

    auto state = std::make_unique<ExperimentState>();
    InitExperimentState(*state);
    // The third sample of a session: start point (300, 544), chosen (236, 555)
    // in plane pixels, the start-up white, preset 1.
    state->samples[++state->sampleCount] = {
        300.0 / 1180, 544.0 / 1180, 236.0 / 1180, 555.0 / 1180, 0.24, 0.46, 0.01, 1};
    FixedLocalClock clock({2005, 3, 14, 0, 0, 1, 0});
    FakeRegional regional;
    FileReportSink sink(*state, clock, regional);
    ReportSink& reports = sink;
    reports.WriteReport("asvdata.txt");
    regional.settings.decimalSymbol = ",";
    reports.WriteReport("data.txt");
    std::filesystem::current_path(previous);

    const std::string first = ReadBytes(dir / "asvdata.txt");
    const std::string second = ReadBytes(dir / "data.txt");
    EXPECT_EQ(first.substr(0, 20), "2005-03-14 0:00:01\r\n");
    EXPECT_NE(first.find("\r\n1. 0.254237288135593 "), std::string::npos);
    EXPECT_NE(second.find("\r\n1. 0,254237288135593 "), std::string::npos);
    EXPECT_EQ(clock.readings, 2);
    EXPECT_EQ(regional.readings, 2);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"asvdata.txt", "data.txt"}));
}

}  // namespace chromamatch
