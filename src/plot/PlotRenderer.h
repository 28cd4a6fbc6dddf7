#pragma once

#include "plot/PlotFigure.h"
#include "plot/PlotMapping.h"
#include "plot/PlotStyle.h"
#include "plot/PresetGroups.h"
#include "report/ReportParser.h"

#include <QSize>
#include <QString>

#include <cstddef>
#include <vector>

class QPainter;

namespace chromamatch {

struct PlotOptions {
    bool showStartPoints = false;  // each sample's start point, joined to its chosen point
    bool fullView = false;  // u' and v' from 0 to 0.65 instead of fitting the data
};

inline constexpr QSize DefaultPlotSize{1600, 1200};

// A CIE 1976 (u', v') diagram of one or more runs: the spectral locus, the
// gamut the observer could reach, the reference marks asked for, and per
// group (a preset, or a preset of one run or observer) the chosen points,
// whites, tolerance circles, mean and 1-SD and 2-SD covariance ellipses.
class PlotRenderer {
public:
    PlotRenderer(PlotFigure figure, const PlotOptions& options, QSize size = DefaultPlotSize);
    // One report, coloured by preset.
    PlotRenderer(const ParsedReport& report, const QString& sourceName, const PlotOptions& options,
        QSize size = DefaultPlotSize);

    QSize Size() const { return size_; }
    const PlotLayout& Layout() const { return layout_; }
    const PlotMapping& Mapping() const { return mapping_; }
    const std::vector<PresetGroup>& Groups() const { return figure_.grouped.groups; }
    const PlotFigure& Figure() const { return figure_; }

    // Paints the whole picture, background included, in Size() logical
    // pixels from (0, 0).
    void Render(QPainter& painter) const;

private:
    void DrawBackdrop(QPainter& painter) const;
    void DrawReferences(QPainter& painter) const;
    MarkerShape ShapeOf(const PresetGroup& group) const;
    // Returns how many tolerance circles were left out.
    int DrawGroups(QPainter& painter) const;
    void DrawAxes(QPainter& painter) const;
    void DrawTitle(QPainter& painter) const;

    PlotFigure figure_;
    PlotOptions options_;
    QSize size_;
    PlotLayout layout_;
    PlotMapping mapping_;
};

}  // namespace chromamatch
