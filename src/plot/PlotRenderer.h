#pragma once

#include "plot/PlotMapping.h"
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

// A CIE 1976 (u', v') diagram of one report: the spectral locus, the gamut
// the observer could reach, and per preset the chosen points, whites,
// tolerance circles, mean and 1-SD and 2-SD covariance ellipses.
class PlotRenderer {
public:
    PlotRenderer(const ParsedReport& report, const QString& sourceName, const PlotOptions& options,
        QSize size = DefaultPlotSize);

    QSize Size() const { return size_; }
    const PlotLayout& Layout() const { return layout_; }
    const PlotMapping& Mapping() const { return mapping_; }
    const std::vector<PresetGroup>& Groups() const { return groups_; }

    // Paints the whole picture, background included, in Size() logical
    // pixels from (0, 0).
    void Render(QPainter& painter) const;

private:
    void DrawBackdrop(QPainter& painter) const;
    // Returns how many tolerance circles were left out.
    int DrawGroups(QPainter& painter) const;
    void DrawAxes(QPainter& painter) const;
    void DrawTitle(QPainter& painter) const;

    QString timestamp_;
    QString sourceName_;
    std::size_t sampleCount_;
    PlotOptions options_;
    QSize size_;
    std::vector<PresetGroup> groups_;
    PlotLayout layout_;
    PlotMapping mapping_;
};

}  // namespace chromamatch
