#include "plot/PlotCommand.h"

#include "plot/PlotRenderer.h"
#include "plot/PlotWriter.h"
#include "report/ReportParser.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace {

const char* const Usage =
    "Usage: chromamatch-plot REPORT [OUTPUT] [--starts] [--full]\n"
    "\n"
    "Draws the matches of a chromamatch report (\"data.txt\" or \"asvdata.txt\") on a\n"
    "CIE 1976 (u', v') chromaticity diagram: the spectral locus, the gamut of the\n"
    "plane, and for each preset its chosen points, reference whites with their\n"
    "tolerance circles, mean, and 1-SD and 2-SD covariance ellipses.\n"
    "\n"
    "OUTPUT is a PNG picture, or SVG or PDF when its name ends in .svg or .pdf;\n"
    "by default REPORT's name with .png. It is replaced only once complete.\n"
    "\n"
    "Options:\n"
    "  --starts   also show each sample's start point, joined to its chosen point\n"
    "  --full     show u' and v' from 0 to 0.65 instead of fitting the data\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 done; 1 the picture could not be written; 2 bad arguments,\n"
    "or REPORT is not a readable, complete report (the message names the line).\n";

struct Arguments {
    std::string report;
    std::string output;
    PlotOptions options;
};

bool ReadFile(const std::string& path, std::string& text, std::string& problem)
{
    // A directory opens for reading on Linux and then reads as empty.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        problem = std::strerror(EISDIR);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        problem = "read error";
        return false;
    }
    text = std::move(buffer).str();
    return true;
}

std::string DefaultOutput(const std::string& report)
{
    std::filesystem::path path(report);
    path.replace_extension(".png");
    return path.string();
}

}  // namespace

int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Arguments a;
    std::vector<std::string> positional;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << Usage;
            return PlotExitOk;
        }
        if (arg == "--starts")
            a.options.showStartPoints = true;
        else if (arg == "--full")
            a.options.fullView = true;
        else if (arg.size() > 1 && arg[0] == '-') {
            err << "chromamatch-plot: unknown option " << arg << "\n" << Usage;
            return PlotExitRefused;
        } else
            positional.push_back(arg);
    }
    if (positional.empty() || positional.size() > 2) {
        err << "chromamatch-plot: expected REPORT and at most one OUTPUT\n" << Usage;
        return PlotExitRefused;
    }
    a.report = positional[0];
    a.output = positional.size() == 2 ? positional[1] : DefaultOutput(a.report);

    // A report named *.png would otherwise be replaced by its own picture.
    std::error_code ec;
    if (std::filesystem::equivalent(a.report, a.output, ec)) {
        err << "chromamatch-plot: " << a.output << " is the report itself; name another OUTPUT\n";
        return PlotExitRefused;
    }

    std::string text, problem;
    if (!ReadFile(a.report, text, problem)) {
        err << "chromamatch-plot: cannot read " << a.report << ": " << problem << "\n";
        return PlotExitRefused;
    }
    ParsedReport report;
    try {
        report = ParseReport(text);
    } catch (const ReportParseError& e) {
        err << "chromamatch-plot: " << a.report;
        if (e.line() > 0)
            err << ", line " << e.line();
        err << ": " << e.what() << "\nNo picture written: " << a.report
            << " is not a complete report of chromamatch.\n";
        return PlotExitRefused;
    }

    const QString output = QString::fromStdString(a.output);
    const PlotRenderer renderer(report, QFileInfo(QString::fromStdString(a.report)).fileName(), a.options);
    try {
        WritePlot(renderer, output, FormatForPath(output));
    } catch (const PlotWriteError& e) {
        err << "chromamatch-plot: " << e.what() << "\n";
        return PlotExitWriteFailed;
    }
    out << "chromamatch-plot: " << report.samples.size() << " samples drawn into " << a.output << "\n";
    return PlotExitOk;
}
