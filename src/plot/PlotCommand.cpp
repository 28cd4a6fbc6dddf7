#include "plot/PlotCommand.h"

#include "plot/MonitorGamut.h"
#include "plot/PlotFigure.h"
#include "plot/PlotLegend.h"
#include "plot/PlotRenderer.h"
#include "plot/PlotWriter.h"
#include "plot/ReadRun.h"
#include "plot/SummaryTable.h"
#include "record/ColourTriple.h"
#include "report/QuotedText.h"

#include <vsgv8.h>

#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>

namespace chromamatch {

namespace {

const char* const Usage =
    "Usage: chromamatch-plot INPUT... [OUTPUT] [options]\n"
    "\n"
    "Draws the matches of chromamatch runs on a CIE 1976 (u', v') chromaticity\n"
    "diagram: the spectral locus, the gamut of the plane, and for each preset its\n"
    "chosen points, reference whites with their tolerance circles, mean, and 1-SD\n"
    "and 2-SD covariance ellipses. Each INPUT is one run: a report (\"data.txt\",\n"
    "\"asvdata.txt\") or a journal, told apart by their first line. A journal's\n"
    "run record beside it (JOURNAL.json, or its name with .json for .csv) names\n"
    "the run by its observer and session labels; else the file name does.\n"
    "\n"
    "OUTPUT is a PNG picture, or SVG or PDF when its name ends in .svg or .pdf;\n"
    "of several names, the last is OUTPUT when it ends in .png, .svg or .pdf, and\n"
    "the second of two when it is not a regular file (not there yet, a device).\n"
    "By default the first INPUT's name with .png. It is replaced only once\n"
    "complete, and only if it is a regular file (never a device, a pipe or a\n"
    "directory). Each INPUT is read up to 64 MiB; a larger file is refused.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   the picture, whatever its name\n"
    "  --by preset|run|observer\n"
    "                      what the colours tell apart: presets (the default with\n"
    "                      one run), runs (the default with several), or observers\n"
    "                      (runs pooled by observer label); ellipses are drawn per\n"
    "                      colour and preset, presets told apart by marker shape\n"
    "  --starts            join each chosen point to the start of its own trial:\n"
    "                      a journal's trial_start_u, trial_start_v columns, else\n"
    "                      the previous row's start (the first sample's is unknown\n"
    "                      and left out, as the legend says)\n"
    "  --full              show u' and v' from 0 to 0.65 instead of fitting the data\n"
    "  --macadam[=N]       MacAdam's (1942) 25 ellipses of observer PGN in u'v', at\n"
    "                      N standard deviations of colour matching (default 1)\n"
    "  --gamut PROFILE     outline what the monitor of this ICC profile shows at the\n"
    "                      stimulus luminance, 13 cd/m2 (\"srgb\": built-in sRGB)\n"
    "  --white CD          the monitor's white luminance for --gamut, cd/m2 above 13\n"
    "                      (default 80, as the program's)\n"
    "  --table FILE        write a CSV summary, one row per run and preset: run,\n"
    "                      observer, session, preset, n, mean_u, mean_v, sd_u, sd_v,\n"
    "                      ellipse_major, ellipse_minor, ellipse_angle (degrees),\n"
    "                      mean_distance_white\n"
    "  --help              show this text\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 done; 1 the picture or the table could not be written, or is\n"
    "not a regular file; 2 bad arguments, an unreadable profile, or an INPUT that\n"
    "is not a readable, complete report or journal (the message names the file\n"
    "and the line).\n";

struct Arguments {
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    std::optional<std::string> table;
    std::optional<ColourBy> by;
    std::optional<std::string> gamutProfile;
    double white = VSGX_DEFAULT_WHITE_LUMINANCE;
    double macadam = 0;
    PlotOptions options;
};

class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string DefaultOutput(const std::string& input)
{
    std::filesystem::path path(input);
    path.replace_extension(".png");
    return path.string();
}

bool PictureName(const std::string& name)
{
    const QString suffix = QFileInfo(QString::fromStdString(name)).suffix().toLower();
    return suffix == "png" || suffix == "svg" || suffix == "pdf";
}

double PositiveNumber(const std::string& option, const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value) ||
        !(value > 0))
        throw ArgumentError(option + " needs a number above 0, not " + Quoted(text));
    return value;
}

Arguments Parse(const std::vector<std::string>& args)
{
    Arguments a;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name value" and "--name=value" alike.
        std::string name = arg, inlineValue;
        bool hasInline = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            name = arg.substr(0, arg.find('='));
            inlineValue = arg.substr(arg.find('=') + 1);
            hasInline = true;
        }
        const auto value = [&]() -> std::string {
            if (hasInline)
                return inlineValue;
            if (i + 1 >= args.size())
                throw ArgumentError(Printable(name) + " needs a value");
            return args[++i];
        };
        if (name == "--starts" && !hasInline)
            a.options.showStartPoints = true;
        else if (name == "--full" && !hasInline)
            a.options.fullView = true;
        else if (name == "--macadam")
            a.macadam = hasInline ? PositiveNumber("--macadam", inlineValue) : 1.0;
        else if (name == "--by") {
            const std::string by = value();
            if (by == "preset")
                a.by = ColourBy::Preset;
            else if (by == "run")
                a.by = ColourBy::Run;
            else if (by == "observer")
                a.by = ColourBy::Observer;
            else
                throw ArgumentError("--by takes preset, run or observer, not " + Quoted(by));
        } else if (name == "--gamut")
            a.gamutProfile = value();
        else if (name == "--white")
            a.white = PositiveNumber("--white", value());
        else if (name == "--table")
            a.table = value();
        else if (name == "--output" || name == "-o")
            a.output = value();
        else if (arg.size() > 1 && arg[0] == '-')
            throw ArgumentError("unknown option " + Printable(arg));
        else
            positional.push_back(arg);
    }
    // The last of several names is the picture when named like one; and, as
    // in "chromamatch-plot REPORT OUTPUT", the second of two names when it
    // is no regular file (not there yet, or a device).
    std::error_code ec;
    if (!a.output && positional.size() > 1 &&
        (PictureName(positional.back()) ||
            (positional.size() == 2 && !std::filesystem::is_regular_file(positional.back(), ec)))) {
        a.output = positional.back();
        positional.pop_back();
    }
    if (positional.empty())
        throw ArgumentError("expected REPORT or JOURNAL inputs and at most one OUTPUT");
    if (a.gamutProfile && !(a.white > StimulusLuminance))
        throw ArgumentError("--white must be above the stimulus luminance, 13 cd/m2");
    a.inputs = std::move(positional);
    return a;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

void WriteTable(const std::string& path, const std::string& text)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw PlotWriteError(Printable(path) + " is not a regular file");
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit())
        throw PlotWriteError("cannot write " + Printable(path) + ": " + file.errorString().toStdString());
}

}  // namespace

int RunPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") {
            out << Usage;
            return PlotExitOk;
        }
    Arguments a;
    try {
        a = Parse(args);
    } catch (const ArgumentError& e) {
        err << "chromamatch-plot: " << e.what() << "\n" << Usage;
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
