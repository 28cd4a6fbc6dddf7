// chromamatch: the operator console of the chromaticity-matching experiment.
#include "console/ConsoleProgram.h"

int main(int argc, char** argv)
{
    return RunConsole(argc, argv);
}
