#include "plot/PlotCommand.h"

#include "filesystem/FileKind.h"
#include "filesystem/ReplaceFile.h"
#include "filesystem/SameFile.h"
#include "plot/MonitorGamut.h"
#include "plot/PlotArguments.h"
#include "plot/PlotFigure.h"
#include "plot/PlotInputs.h"
#include "plot/PlotLegend.h"
#include "plot/PlotRenderer.h"
#include "plot/PlotUsage.h"
#include "plot/PlotWriter.h"
#include "plot/ReadRun.h"
#include "plot/ReportFile.h"
#include "plot/SummaryTable.h"
#include "record/ColourTriple.h"
#include "report/QuotedText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>
#include <thread>

namespace chromamatch {

namespace {

std::string DefaultOutput(const std::string& input)
{
    std::filesystem::path path(input);
    // A folder's picture goes beside it, named after it.
    while (path.has_parent_path() && !path.has_filename())
        path = path.parent_path();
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

// What each file gave: a run, or a file of a folder that is no journal.
struct ReadOutcome {
    std::optional<LoadedRun> loaded;
    std::optional<RunSummary> summary;  // instead of the run, for the table alone
    std::optional<std::string> error;
    bool skipped = false;
};

// Reads the inputs on every processor, each file whole by one thread; the
// outcomes stay in the inputs' order.
template <typename Work> std::vector<ReadOutcome> ReadAll(const std::vector<PlotInput>& inputs, Work work)
{
    std::vector<ReadOutcome> outcomes(inputs.size());
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < inputs.size(); i = next++)
            outcomes[i] = work(inputs[i], i);
    };
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), inputs.size() / 8 + 1);
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    return outcomes;
}

ReadOutcome ReadOne(const PlotInput& input)
{
    ReadOutcome outcome;
    try {
        if (!input.inFolder) {
            outcome.loaded = ReadRun(input.path);
            return outcome;
        }
        ReportFile file;
        try {
            file = ReadReportFile(input.path);
        } catch (const ReportReadError& e) {
            throw RunReadError("cannot read " + Printable(input.path) + ": " + e.what());
        }
        // A folder may hold other tables beside its journals.
        if (!std::string_view(file.text).starts_with(JournalFirstColumn)) {
            outcome.skipped = true;
            return outcome;
        }
        outcome.loaded = ParseRunText(file.text, input.path);
        outcome.loaded->regular = file.regular;
    } catch (const RunReadError& e) {
        outcome.error = e.what();
    }
    return outcome;
}

std::string Sha256OfFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

// The monitor gamut to draw: the profile and white given, else those the
// runs' records name; a given profile that is not the one a run used is
// named beside the recorded one.
struct GamutChoice {
    std::string profile;  // empty: built-in sRGB
    double white = DefaultWhiteLuminance;
    bool fromRecord = false;
};

std::optional<GamutChoice> ChooseGamut(const PlotArguments& a, std::span<const PlotRun> runs, std::ostream& err)
{
    if (!a.gamutProfile)
        return std::nullopt;
    GamutChoice choice;
    const PlotRun* recorded = nullptr;
    for (const PlotRun& run : runs)
        if (!run.profilePath.empty() || run.whiteLuminance) {
            recorded = &run;
            break;
        }
    for (const PlotRun& run : runs)
        if (recorded &&
            (run.profileSha256 != recorded->profileSha256 ||
                run.whiteLuminance.value_or(0) != recorded->whiteLuminance.value_or(0)) &&
            (!run.profilePath.empty() || run.whiteLuminance))
            err << "chromamatch-plot: warning: the runs were made under different monitors; the gamut is "
                << Printable(recorded->source) << "'s\n";

    if (a.gamutProfile->empty()) {
        if (!recorded || recorded->profilePath.empty())
            throw PlotArgumentError("--gamut without a profile needs a run whose record names one");
        choice.profile = recorded->profilePath;
        choice.fromRecord = true;
    } else if (*a.gamutProfile != "srgb")
        choice.profile = *a.gamutProfile;
    if (!choice.fromRecord && !choice.profile.empty())
        for (const PlotRun& run : runs) {
            if (run.profileSha256.empty())
                continue;
            const std::string given = Sha256OfFile(choice.profile);
            if (!given.empty() && given != run.profileSha256)
                err << "chromamatch-plot: warning: the profile " << Printable(choice.profile) << " (SHA-256 " << given
                    << ") is not the one " << Printable(run.source) << " was measured with, "
                    << Printable(run.profilePath) << " (SHA-256 " << Printable(run.profileSha256) << ")\n";
            break;
        }
    choice.white =
        a.white.value_or(recorded && recorded->whiteLuminance ? *recorded->whiteLuminance : DefaultWhiteLuminance);
    if (!(choice.white > StimulusLuminance))
        throw PlotArgumentError("the white luminance must be above the stimulus luminance, 13 cd/m2");
    return choice;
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
    std::vector<PlotInput> inputs;
    try {
        a = ParsePlotArguments(args);
        inputs = ExpandInputs(a.inputs, a.recursive);
    } catch (const PlotArgumentError& e) {
        err << "chromamatch-plot: " << e.what() << "\n" << PlotUsage;
        return PlotExitRefused;
    } catch (const PlotInputError& e) {
        err << "chromamatch-plot: " << e.what() << "\n";
        return PlotExitRefused;
    }

    // The table alone needs no picture: only when one is named, or when no
    // table is asked for, is one drawn.
    const bool picture = a.output || !a.table;
    const std::optional<std::string> output =
        picture ? std::optional<std::string>(a.output.value_or(DefaultOutput(a.inputs.front()))) : std::nullopt;
    // An input named *.png would otherwise be replaced by its own picture.
    for (const PlotInput& input : inputs)
        for (const auto& written : {output, a.table})
            if (written && SameFile(input.path, *written)) {
                err << "chromamatch-plot: " << Printable(*written) << " is the input " << Printable(input.path)
                    << " itself; name another " << (written == a.table ? "table" : "OUTPUT") << "\n";
                return PlotExitRefused;
            }
    if (output && !a.output && !a.inputs.empty()) {
        // A pipe or a device has no name to put a picture beside.
        const FileKindOrError kind = KindOfFile(a.inputs.front());
        if (kind.kind != FileKind::Regular && kind.kind != FileKind::Directory) {
            err << "chromamatch-plot: " << Printable(a.inputs.front()) << " is not a regular file; name an OUTPUT\n";
            return PlotExitRefused;
        }
    }
    const ColourBy by = a.by.value_or(a.options.facet || inputs.size() == 1 ? ColourBy::Preset : ColourBy::Run);

    // The table alone: each run summed up as it is read, its samples let go.
    std::vector<UvChromaticity> monitor;
    const bool streamed = !picture && !a.gamutProfile;
    std::vector<ReadOutcome> outcomes = ReadAll(inputs, [&](const PlotInput& input, std::size_t index) {
        ReadOutcome outcome = ReadOne(input);
        if (streamed && outcome.loaded) {
            outcome.summary = SummarizeRun(outcome.loaded->run, index, {});
            outcome.loaded->run.samples = {};
            outcome.loaded->run.trialStarts = {};
        }
        return outcome;
    });

    std::vector<PlotRun> runs;
    std::vector<RunSummary> summaries;
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        ReadOutcome& o = outcomes[i];
        if (o.error) {
            err << "chromamatch-plot: " << *o.error << "\n";
            return PlotExitRefused;
        }
        if (o.skipped) {
            ++skipped;
            continue;
        }
        for (const std::string& warning : o.loaded->warnings)
            err << "chromamatch-plot: warning: " << warning << "\n";
        if (o.summary) {
            // Run indices count the runs kept, as the sources' list does.
            RunSummary s = std::move(*o.summary);
            for (GroupSummary& g : s.presets)
                g.runs = {summaries.size()};
            summaries.push_back(std::move(s));
        }
        runs.push_back(std::move(o.loaded->run));
    }
    if (skipped > 0)
        err << "chromamatch-plot: warning: " << skipped << " file" << (skipped == 1 ? "" : "s")
            << " named *.csv in the folders given " << (skipped == 1 ? "is" : "are") << " no journal, left out\n";
    if (runs.empty()) {
        err << "chromamatch-plot: no journal among the inputs\n";
        return PlotExitRefused;
    }

    std::optional<GamutChoice> gamut;
    try {
        gamut = ChooseGamut(a, runs, err);
        if (gamut)
            monitor = MonitorGamutOutline(gamut->profile, StimulusLuminance / gamut->white);
    } catch (const PlotArgumentError& e) {
        err << "chromamatch-plot: " << e.what() << "\n";
        return PlotExitRefused;
    } catch (const MonitorProfileError& e) {
        err << "chromamatch-plot: --gamut: " << Printable(e.what()) << "\n";
        return PlotExitRefused;
    }

    try {
        if (output) {
            const std::optional<ColourBy> facet = a.options.facet;
            QString sources;
            for (const PlotRun& run : runs) {
                if (sources.size() > 200) {
                    sources += QStringLiteral(", \u2026");
                    break;
                }
                sources += (sources.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromStdString(run.source);
            }
            PlotFigure figure = FigureOfRuns(runs, by, sources, facet);
            // More series than looks that tell them apart would repeat a look.
            const bool shapesForPresets = by != ColourBy::Preset && figure.grouped.presets.size() > 1;
            if (static_cast<int>(figure.grouped.series.size()) > DistinctSeriesStyles(shapesForPresets)) {
                err << "chromamatch-plot: " << figure.grouped.series.size()
                    << (by == ColourBy::Run ? " runs" : " observers") << " are more than the "
                    << DistinctSeriesStyles(shapesForPresets)
                    << " colours and markers that tell them apart; draw one panel each (--facet) or pool them (--by "
                       "observer)\n";
                return PlotExitRefused;
            }
            figure.overlays.macadamMultiple = a.macadam;
            if (gamut) {
                figure.overlays.monitorGamut = monitor;
                figure.overlays.monitorGamutCaption =
                    QStringLiteral("monitor gamut at %1 of %2 cd/m\u00b2 (%3%4)")
                        .arg(StimulusLuminance)
                        .arg(gamut->white)
                        .arg(gamut->profile.empty() ? QStringLiteral("sRGB")
                                                    : QFileInfo(QString::fromStdString(gamut->profile)).fileName())
                        .arg(gamut->fromRecord ? QStringLiteral(", as recorded") : QString());
            }
            const QString outputName = QString::fromStdString(*output);
            const PlotRenderer renderer(std::move(figure), a.options);
            WritePlot(renderer, outputName, FormatForPath(outputName));
        }
        if (a.table)
            WriteTable(*a.table, streamed ? SummaryTableOf(summaries, by, false) : SummaryTableCsv(runs, by, monitor));
    } catch (const PlotWriteError& e) {
        err << "chromamatch-plot: " << e.what() << "\n";
        return PlotExitWriteFailed;
    }
    std::size_t samples = 0;
    for (const RunSummary& s : summaries)
        for (const GroupSummary& g : s.presets)
            samples += static_cast<std::size_t>(g.chosen.count);
    for (const PlotRun& run : runs)
        samples += run.samples.size();
    out << "chromamatch-plot: ";
    if (runs.size() > 1)
        out << runs.size() << " runs, ";
    out << SamplesText(samples).toStdString();
    if (output)
        out << " drawn into " << Printable(*output);
    else
        out << " summed up";
    if (a.table)
        out << (output ? ", table in " : " in ") << Printable(*a.table);
    out << "\n";
    return PlotExitOk;
}

}  // namespace chromamatch
