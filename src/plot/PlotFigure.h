#pragma once

#include "plot/PlotRun.h"
#include "plot/PresetGroups.h"
#include "report/ReportParser.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace chromamatch {

// Reference marks drawn under the data, each off by default.
struct ReferenceOverlays {
    double macadamMultiple = 0;  // MacAdam's (1942) ellipses at this many SD; 0: none
    std::vector<UvChromaticity> monitorGamut;  // closed outline; empty: none
    QString monitorGamutCaption;  // its legend line
};

// What one picture shows: the runs grouped for their colours, a title, and
// the reference marks.
struct PlotFigure {
    QString title;  // "Report of 2026-03-14 9:05:07", "3 runs"
    QString sourceName;  // the inputs' file names, in the subtitle
    std::size_t sampleCount = 0;
    GroupedRuns grouped;
    // Some run pairs samples with the previous row's start, so its first
    // sample's start is unknown and left out; the legend says so.
    bool firstStartsUnknown = false;
    ReferenceOverlays overlays;
};

// One report, coloured by preset, as chromamatch-plot has always drawn it.
PlotFigure FigureOfReport(const ParsedReport& report, const QString& sourceName);

// Runs grouped by `by`, and into panels by `facet` where given; the title
// names the one run, or counts them.
PlotFigure FigureOfRuns(std::span<const PlotRun> runs, ColourBy by, const QString& sourceName,
    std::optional<ColourBy> facet = std::nullopt);

}  // namespace chromamatch
