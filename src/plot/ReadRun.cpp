#include "plot/ReadRun.h"

#include "plot/ReportFile.h"
#include "report/JournalFormat.h"
#include "report/QuotedText.h"
#include "report/ReportParser.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <filesystem>
#include <variant>

namespace chromamatch {

namespace {

// A run record is a few kilobytes; anything larger is not one.
constexpr std::size_t MaxRecordBytes = std::size_t{1} << 20;

// A label as the picture and the table show it: printable, cut short.
std::string Unquoted(std::string quoted) { return quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : quoted; }

void ReadRecord(const std::string& journalPath, LoadedRun& loaded)
{
    std::filesystem::path beside(journalPath);
    beside.replace_extension(".json");
    for (const std::string& candidate : {journalPath + ".json", beside.string()}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec))
            continue;
        ReportFile file;
        try {
            file = ReadReportFile(candidate, MaxRecordBytes);
        } catch (const ReportReadError& e) {
            loaded.warnings.push_back("run record " + Printable(candidate) + " left out: " + e.what());
            return;
        }
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray(file.text.data(), static_cast<qsizetype>(file.text.size())));
        if (!document.isObject()) {
            loaded.warnings.push_back("run record " + Printable(candidate) + " left out: not a JSON object");
            return;
        }
        const QJsonObject record = document.object();
        for (auto [key, label] : {std::pair{"observer", &loaded.run.observer}, {"session", &loaded.run.session}}) {
            const QJsonValue value = record.value(QLatin1String(key));
            if (value.isString())
                *label = Unquoted(Quoted(value.toString().toStdString(), 40));
        }
        const QJsonObject profile = record.value(QLatin1String("profile")).toObject();
        loaded.run.profilePath = profile.value(QLatin1String("path")).toString().toStdString();
        loaded.run.profileSha256 = profile.value(QLatin1String("sha256")).toString().toLower().toStdString();
        const QJsonValue white = record.value(QLatin1String("white_luminance"));
        if (white.isDouble() && std::isfinite(white.toDouble()) && white.toDouble() > 0)
            loaded.run.whiteLuminance = white.toDouble();
        return;
    }
}

void CheckBounds(const Sample& s, int line, const std::string& name)
{
    for (const double value : {s.nextStartU, s.nextStartV, s.chosenU, s.chosenV, s.whiteU, s.whiteV})
        if (!(std::abs(value) <= ChromaticityBound))
            throw RunReadError(
                name + ", line " + std::to_string(line) + ": a chromaticity lies far outside the chromaticity diagram");
}

void ReadJournal(const std::string& text, const std::string& path, const std::string& name, LoadedRun& loaded)
{
    PlotRun& run = loaded.run;
    run.fromJournal = true;
    try {
        const ParsedJournal journal = ParseJournal(text);
        if (journal.droppedTornLine > 0)
            loaded.warnings.push_back(name + ", line " + std::to_string(journal.droppedTornLine) +
                ": a last row cut short (the run ended while writing it) is left out");
        for (std::size_t i = 0; i < journal.rows.size(); ++i) {
            const auto* sample = std::get_if<JournalSample>(&journal.rows[i].event);
            if (!sample)
                continue;
            CheckBounds(sample->sample, static_cast<int>(i) + 2, name);
            run.samples.push_back(sample->sample);
            if (sample->trialStart)
                run.trialStarts.push_back(UvChromaticity{sample->trialStart->u, sample->trialStart->v});
        }
        if (!journal.rows.empty())
            run.timestamp = FormatUtcTime(journal.rows.front().runStart);
        if (journal.layout != JournalLayout::Original)
            run.startSource = StartSource::TrialColumns;
        else
            run.trialStarts = StartsFromPreviousRows(run.samples);
    } catch (const JournalParseError& e) {
        throw RunReadError(
            name + ", " + e.what() + "\nNo picture written: " + name + " is not a complete journal of chromamatch.");
    }
    ReadRecord(path, loaded);
}

void ReadReport(const std::string& text, const std::string& name, LoadedRun& loaded)
{
    ParsedReport report;
    try {
        report = ParseReport(text, ChromaticityBound);
    } catch (const ReportParseError& e) {
        std::string message = name;
        if (e.LineNumber() > 0)
            message += ", line " + std::to_string(e.LineNumber());
        throw RunReadError(
            message + ": " + e.what() + "\nNo picture written: " + name + " is not a complete report of chromamatch.");
    }
    loaded.run.timestamp = std::move(report.timestamp);
    loaded.run.samples = std::move(report.samples);
    loaded.run.trialStarts = StartsFromPreviousRows(loaded.run.samples);
}

}  // namespace

LoadedRun ReadRun(const std::string& path)
{
    ReportFile file;
    try {
        file = ReadReportFile(path);
    } catch (const ReportReadError& e) {
        throw RunReadError("cannot read " + Printable(path) + ": " + e.what());
    }
    LoadedRun loaded = ParseRunText(file.text, path);
    loaded.regular = file.regular;
    return loaded;
}

LoadedRun ParseRunText(const std::string& text, const std::string& path)
{
    const std::string name = Printable(path);
    LoadedRun loaded{{}, false, {}};
    // A journal is told by its first column's name; anything else is read
    // as a report, whose parser says what a report should hold.
    if (std::string_view(text).starts_with(JournalFirstColumn))
        ReadJournal(text, path, name, loaded);
    else
        ReadReport(text, name, loaded);

    PlotRun& run = loaded.run;
    // Its folder with its name: every report of a study is "data.txt".
    const std::filesystem::path file(path);
    const std::string folder = file.parent_path().filename().string();
    run.source = Printable((folder.empty() ? std::string() : folder + "/") + file.filename().string());
    if (!run.observer.empty() && !run.session.empty())
        run.name = run.observer + " / " + run.session;
    else if (!run.observer.empty() || !run.session.empty())
        run.name = run.observer + run.session;
    else
        run.name = run.source;
    return loaded;
}

}  // namespace chromamatch
