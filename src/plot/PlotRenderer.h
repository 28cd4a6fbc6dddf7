#pragma once

#include "plot/PlotMapping.h"
#include "plot/PresetGroups.h"
#include "report/ReportParser.h"

#include <QColor>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

struct PlotOptions {
    bool showStartPoints = false;   // each sample's start point, joined to its chosen point
    bool fullView = false;          // u' and v' from 0 to 0.65 instead of fitting the data
};

inline constexpr QSize DefaultPlotSize{1600, 1200};

// The colour of the i-th preset group shown (0-based); colours repeat after
// a few groups, the marker shape then tells the groups apart.
QColor PresetColour(int groupIndex);

// A CIE 1976 (u', v') diagram of one report: the spectral locus, the gamut
// the observer could reach, and per preset the chosen points, whites,
// tolerance circles, mean and 1-SD and 2-SD covariance ellipses.
class PlotRenderer {
public:
    PlotRenderer(const ParsedReport& report, const QString& sourceName, const PlotOptions& options,
                 QSize size = DefaultPlotSize);

    QSize size() const { return size_; }
    const PlotLayout& layout() const { return layout_; }
    const PlotMapping& mapping() const { return mapping_; }
    const std::vector<PresetGroup>& groups() const { return groups_; }

    // Paints the whole picture, background included, in size() logical
    // pixels from (0, 0).
    void render(QPainter& painter) const;

private:
    void drawBackdrop(QPainter& painter) const;
    // Returns how many tolerance circles were left out.
    int drawGroups(QPainter& painter) const;
    void drawAxes(QPainter& painter) const;
    void drawTitle(QPainter& painter) const;
    void drawLegend(QPainter& painter, int circlesLeftOut) const;

    QString timestamp_;
    QString sourceName_;
    int sampleCount_;
    PlotOptions options_;
    QSize size_;
    std::vector<PresetGroup> groups_;
    PlotLayout layout_;
    PlotMapping mapping_;
};
