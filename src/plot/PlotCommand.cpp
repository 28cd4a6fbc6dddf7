#include "plot/PlotCommand.h"

#include "plot/PlotLegend.h"
#include "plot/PlotRenderer.h"
#include "plot/PlotWriter.h"
#include "plot/ReportFile.h"
#include "report/QuotedText.h"
#include "report/ReportParser.h"

#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <ostream>

namespace chromamatch {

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
    "by default REPORT's name with .png. It is replaced only once complete, and\n"
    "only if it is a regular file (never a device, a pipe or a directory).\n"
    "REPORT is read up to 64 MiB; a larger file is refused.\n"
    "\n"
    "Options:\n"
    "  --starts   also show each sample's start point, joined to its chosen point\n"
    "  --full     show u' and v' from 0 to 0.65 instead of fitting the data\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 done; 1 the picture could not be written, or OUTPUT is not a\n"
    "regular file; 2 bad arguments, or REPORT is not a readable, complete report\n"
    "(the message names the line).\n";

struct Arguments {
    std::string report;
    std::optional<std::string> output;
    PlotOptions options;
};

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
            err << "chromamatch-plot: unknown option " << Printable(arg) << "\n" << Usage;
            return PlotExitRefused;
        } else
            positional.push_back(arg);
    }
    if (positional.empty() || positional.size() > 2) {
        err << "chromamatch-plot: expected REPORT and at most one OUTPUT\n" << Usage;
        return PlotExitRefused;
    }
    a.report = positional[0];
    if (positional.size() == 2)
        a.output = positional[1];
    const std::string reportName = Printable(a.report);

    // A report named *.png would otherwise be replaced by its own picture.
    std::error_code ec;
    if (std::filesystem::equivalent(a.report, a.output.value_or(DefaultOutput(a.report)), ec)) {
        err << "chromamatch-plot: " << Printable(a.output.value_or(DefaultOutput(a.report)))
            << " is the report itself; name another OUTPUT\n";
        return PlotExitRefused;
    }

    ReportFile file;
    try {
        file = ReadReportFile(a.report);
    } catch (const ReportReadError& e) {
        err << "chromamatch-plot: cannot read " << reportName << ": " << e.what() << "\n";
        return PlotExitRefused;
    }
    // A pipe or a device has no name to put a picture beside.
    if (!a.output && !file.regular) {
        err << "chromamatch-plot: " << reportName << " is not a regular file; name an OUTPUT\n";
        return PlotExitRefused;
    }
    const std::string output = a.output.value_or(DefaultOutput(a.report));

    ParsedReport report;
    try {
        report = ParseReport(file.text, PlotChromaticityBound);
    } catch (const ReportParseError& e) {
        err << "chromamatch-plot: " << reportName;
        if (e.LineNumber() > 0)
            err << ", line " << e.LineNumber();
        err << ": " << e.what() << "\nNo picture written: " << reportName
            << " is not a complete report of chromamatch.\n";
        return PlotExitRefused;
    }
    file = {};

    const QString outputName = QString::fromStdString(output);
    const PlotRenderer renderer(report, QFileInfo(QString::fromStdString(a.report)).fileName(), a.options);
    try {
        WritePlot(renderer, outputName, FormatForPath(outputName));
    } catch (const PlotWriteError& e) {
        err << "chromamatch-plot: " << e.what() << "\n";
        return PlotExitWriteFailed;
    }
    out << "chromamatch-plot: " << SamplesText(report.samples.size()).toStdString() << " drawn into "
        << Printable(output) << "\n";
    return PlotExitOk;
}

}  // namespace chromamatch
