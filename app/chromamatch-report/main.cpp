// chromamatch-report: a run's report rebuilt from its journal.
#include "ProgramVersion.h"
#include "system/LocaleRegionalSource.h"
#include "system/ReportCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--version") {
            std::cout << "chromamatch-report " << chromamatch::ProgramVersion << '\n' << chromamatch::ProgramLicence;
            return 0;
        }
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    return chromamatch::RunReportCommand(args, chromamatch::LocaleRegionalSource().Current(), std::cout, std::cerr);
}
