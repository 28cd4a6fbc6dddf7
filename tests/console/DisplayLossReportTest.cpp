#include "console/DisplayLossReport.h"
#include "fakes/TemporaryDirectory.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace chromamatch {

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Qt's X11 platform ends the process with exit(1) when the display goes;
// each case ends a child process the same way.
TEST(DisplayLossReportDeathTest, ExitWhileArmedWritesTheReportOnceAndNamesTheOutcome)
{
    const struct {
        const char* name;
        bool reportFails;
        bool disarmedFirst;
        testing::Matcher<const std::string&> said;
        bool written;
    } cases[] = {
        {"report written", false, false,
            AllOf(HasSubstr("chromamatch: the connection to the display was lost; the program ends with status 1.\n"),
                HasSubstr("chromamatch: the closing report \"data.txt\" was written with every sample of this run.\n"),
                Not(HasSubstr("journal note"))),
            true},
        {"report fails", true, false,
            AllOf(HasSubstr("chromamatch: the connection to the display was lost"),
                HasSubstr("chromamatch: ended without writing \"data.txt\": Disk full.\njournal note\n")),
            false},
        {"disarmed before the exit", false, true, Not(HasSubstr("display")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        const std::filesystem::path marker = directory.Path() / "written";
        const auto end = [&] {
            std::optional<DisplayLossReport> report;
            report.emplace(
                [&] {
                    if (c.reportFails)
                        throw std::runtime_error("Disk full.");
                    std::ofstream(marker) << "once\n";
                },
                [] { std::cerr << "journal note\n"; });
            if (c.disarmedFirst)
                report.reset();
            std::exit(1);
        };
        EXPECT_EXIT(end(), testing::ExitedWithCode(1), c.said);
        EXPECT_EQ(std::filesystem::exists(marker), c.written);
    }
}

}  // namespace

}  // namespace chromamatch
