#include "ProgramVersion.h"
#include "plot/PlotCommand.h"

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--version") {
            std::cout << "chromamatch-plot " << chromamatch::ProgramVersion << '\n' << chromamatch::ProgramLicence;
            return chromamatch::PlotExitOk;
        }
    }
    // The picture needs fonts but no screen: run on the offscreen platform
    // unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return chromamatch::RunPlotCommand(args, std::cout, std::cerr);
}
