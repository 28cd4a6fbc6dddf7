#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace chromamatch {

// Exit statuses of chromamatch-plot.
inline constexpr int PlotExitOk = 0;
inline constexpr int PlotExitWriteFailed = 1;  // the picture could not be written
inline constexpr int PlotExitRefused = 2;  // bad arguments, or not a readable complete report

// The u' and v' beyond which chromamatch-plot refuses a report, as values a
// report of chromamatch cannot hold: the plane spans u' and v' from 0 to
// 0.65, and whites are stepped from there by 0.01 a key press.
inline constexpr double PlotChromaticityBound = 10;

// chromamatch-plot REPORT [OUTPUT] [--starts] [--full]: draws the report's
// matches into OUTPUT and returns the exit status. args excludes the program
// name. Needs a QGuiApplication for its fonts.
int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace chromamatch
