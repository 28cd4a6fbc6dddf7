// chromamatch-report: a run's report rebuilt from its journal.
#include "console/LocaleRegionalSource.h"
#include "console/ReportCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunReportCommand(args, LocaleRegionalSource().Current(), std::cout, std::cerr);
}
