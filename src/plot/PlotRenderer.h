#pragma once

#include "plot/PlotFigure.h"
#include "plot/PlotMapping.h"
#include "plot/PlotStyle.h"
#include "plot/PresetGroups.h"
#include "report/ReportParser.h"

#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class QPainter;

namespace chromamatch {

// A picture for print, in the units a journal states: its size, its
// resolution, its text size and its thinnest line.
struct PrintSize {
    double widthMm = 85;  // a journal's single column
    double heightMm = 0;  // 0: as high as the figure needs
    double dpi = 600;
    double fontPt = 8;
    double linePt = 0.5;
};

struct PlotOptions {
    bool showStartPoints = false;  // each sample's start point, joined to its chosen point
    bool fullView = false;  // u' and v' from 0 to 0.65 instead of fitting the data
    std::optional<PrintSize> print;  // none: a picture for the screen, of the size given
    std::optional<QString> title;  // none: the runs' title and subtitle; empty: no title
    bool plainBackground = false;  // no grid and no shaded gamut
    std::optional<ColourBy> facet;  // one panel per run, observer or preset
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

    // The picture's size in pixels: as given, or for print as asked.
    QSize Size() const { return size_; }
    // Pixels per inch: a print's, else a common screen's.
    double Dpi() const;
    const PlotLayout& Layout() const { return layout_; }
    const PlotMapping& Mapping() const { return mapping_; }
    const std::vector<PresetGroup>& Groups() const { return figure_.grouped.groups; }
    const PlotFigure& Figure() const { return figure_; }

    // Paints the whole picture, background included, in Size() logical
    // pixels from (0, 0).
    void Render(QPainter& painter) const;

    // Which marks lie at least partly in view, and so are in the legend.
    using MarksInView = std::array<bool, MarkCount>;
    const MarksInView& InView() const { return inView_; }

private:
    struct Panel {
        PlotMapping mapping;
        std::vector<std::size_t> groups;  // indices into Groups()
    };
    MarksInView FindMarksInView() const;
    bool ShapesForPresets() const;
    QColor ColourOf(const PresetGroup& group) const;
    bool Hollow(const PresetGroup& group) const;
    void DrawBackdrop(QPainter& painter, const PlotMapping& mapping) const;
    void DrawReferences(QPainter& painter, const PlotMapping& mapping) const;
    MarkerShape ShapeOf(const PresetGroup& group) const;
    // Returns how many tolerance circles were left out.
    int DrawGroups(QPainter& painter, const Panel& panel, int circlesSoFar) const;
    void DrawAxes(QPainter& painter) const;
    void DrawTitle(QPainter& painter) const;
    double DrawLegendIn(QPainter& painter, const QRectF& box, int circlesLeftOut) const;

    PlotFigure figure_;
    PlotOptions options_;
    QSize size_;
    PlotLayout layout_;
    ViewWindow view_;
    std::vector<Panel> panels_;
    PlotMapping mapping_;  // the first panel's
    std::vector<bool> sharedWhites_;  // per white of each group, flattened: shared by several series
    std::vector<std::size_t> whiteStart_;  // where each group's whites begin in sharedWhites_
    MarksInView inView_{};
};

}  // namespace chromamatch
