#include "plot/PlotFigure.h"

namespace chromamatch {

PlotFigure FigureOfReport(const ParsedReport& report, const QString& sourceName)
{
    PlotRun run;
    run.name = sourceName.toStdString();
    run.timestamp = report.timestamp;
    run.samples = report.samples;
    run.trialStarts = StartsFromPreviousRows(run.samples);
    return FigureOfRuns(std::span<const PlotRun>(&run, 1), ColourBy::Preset, sourceName);
}

PlotFigure FigureOfRuns(
    std::span<const PlotRun> runs, ColourBy by, const QString& sourceName, std::optional<ColourBy> facet)
{
    PlotFigure figure;
    figure.sourceName = sourceName;
    for (const PlotRun& run : runs) {
        figure.sampleCount += run.samples.size();
        figure.firstStartsUnknown =
            figure.firstStartsUnknown || (run.startSource == StartSource::PreviousRow && !run.samples.empty());
    }
    if (runs.size() == 1) {
        const QString timestamp =
            QString::fromUtf8(runs[0].timestamp.data(), static_cast<qsizetype>(runs[0].timestamp.size()));
        figure.title =
            (runs[0].fromJournal ? QStringLiteral("Journal of %1") : QStringLiteral("Report of %1")).arg(timestamp);
    } else
        figure.title = QStringLiteral("%1 runs").arg(runs.size());
    figure.grouped = GroupRuns(runs, by, facet);
    return figure;
}

}  // namespace chromamatch
