// chromamatch: the operator console of the chromaticity-matching experiment.
#include "ProgramVersion.h"
#include "console/CommandLine.h"
#include "console/ConsoleProgram.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Answered before Qt starts, so --help needs no display.
    if (const auto status =
            chromamatch::AnswerCommandLine({argv + 1, argv + argc}, chromamatch::ProgramVersion, std::cout, std::cerr))
        return *status;
    return chromamatch::RunConsole(argc, argv);
}
