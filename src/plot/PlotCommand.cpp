#include "plot/PlotCommand.h"

#include "filesystem/ReplaceFile.h"
#include "filesystem/SameFile.h"
#include "plot/MonitorGamut.h"
#include "plot/PlotArguments.h"
#include "plot/PlotFigure.h"
#include "plot/PlotLegend.h"
#include "plot/PlotRenderer.h"
#include "plot/PlotUsage.h"
#include "plot/PlotWriter.h"
#include "plot/ReadRun.h"
#include "plot/SummaryTable.h"
#include "record/ColourTriple.h"
#include "report/QuotedText.h"

#include <QFileInfo>

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>

namespace chromamatch {

namespace {

std::string DefaultOutput(const std::string& input)
{
    std::filesystem::path path(input);
    path.replace_extension(".png");
    return path.string();
}

void WriteTable(const std::string& path, const std::string& text)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw PlotWriteError(Printable(path) + " is not a regular file");
    if (const int error = ReplaceFile(path, text); error != 0)
        throw PlotWriteError("cannot write " + Printable(path) + ": " + std::strerror(error));
}

}  // namespace

int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            out << PlotUsage;
            return PlotExitOk;
        }
    PlotArguments a;
    try {
        a = ParsePlotArguments(args);
    } catch (const PlotArgumentError& e) {
        err << "chromamatch-plot: " << e.what() << "\n" << PlotUsage;
        return PlotExitRefused;
    }

    // An input named *.png would otherwise be replaced by its own picture.
    const std::string output = a.output.value_or(DefaultOutput(a.inputs.front()));
    for (const std::string& input : a.inputs) {
        for (const auto& written : {std::optional<std::string>(output), a.table})
            if (written && SameFile(input, *written)) {
                err << "chromamatch-plot: " << Printable(*written) << " is the input " << Printable(input)
                    << " itself; name another " << (written == a.table ? "table" : "OUTPUT") << "\n";
                return PlotExitRefused;
            }
    }

    std::vector<PlotRun> runs;
    runs.reserve(a.inputs.size());
    for (const std::string& input : a.inputs) {
        try {
            LoadedRun loaded = ReadRun(input);
            for (const std::string& warning : loaded.warnings)
                err << "chromamatch-plot: warning: " << warning << "\n";
            // A pipe or a device has no name to put a picture beside.
            if (!a.output && input == a.inputs.front() && !loaded.regular) {
                err << "chromamatch-plot: " << Printable(input) << " is not a regular file; name an OUTPUT\n";
                return PlotExitRefused;
            }
            runs.push_back(std::move(loaded.run));
        } catch (const RunReadError& e) {
            err << "chromamatch-plot: " << e.what() << "\n";
            return PlotExitRefused;
        }
    }

    QString sources;
    for (const std::string& input : a.inputs)
        sources += (sources.isEmpty() ? QString() : QStringLiteral(", ")) +
            QFileInfo(QString::fromStdString(input)).fileName();
    PlotFigure figure = FigureOfRuns(runs, a.by.value_or(runs.size() == 1 ? ColourBy::Preset : ColourBy::Run), sources);
    figure.overlays.macadamMultiple = a.macadam;
    if (a.gamutProfile) {
        const std::string profile = *a.gamutProfile == "srgb" ? std::string() : *a.gamutProfile;
        try {
            figure.overlays.monitorGamut = MonitorGamutOutline(profile, StimulusLuminance / a.white);
        } catch (const MonitorProfileError& e) {
            err << "chromamatch-plot: --gamut: " << Printable(e.what()) << "\n";
            return PlotExitRefused;
        }
        figure.overlays.monitorGamutCaption =
            QStringLiteral("monitor gamut at %1 of %2 cd/m\u00b2 (%3)")
                .arg(StimulusLuminance)
                .arg(a.white)
                .arg(profile.empty() ? QStringLiteral("sRGB") : QFileInfo(QString::fromStdString(profile)).fileName());
    }

    const QString outputName = QString::fromStdString(output);
    const PlotRenderer renderer(std::move(figure), a.options);
    try {
        WritePlot(renderer, outputName, FormatForPath(outputName));
        if (a.table)
            WriteTable(*a.table, SummaryTableCsv(runs));
    } catch (const PlotWriteError& e) {
        err << "chromamatch-plot: " << e.what() << "\n";
        return PlotExitWriteFailed;
    }
    out << "chromamatch-plot: ";
    if (runs.size() > 1)
        out << runs.size() << " runs, ";
    out << SamplesText(renderer.Figure().sampleCount).toStdString() << " drawn into " << Printable(output);
    if (a.table)
        out << ", table in " << Printable(*a.table);
    out << "\n";
    return PlotExitOk;
}

}  // namespace chromamatch
