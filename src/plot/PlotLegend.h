#pragma once

#include "plot/PlotMapping.h"
#include "plot/PresetGroups.h"

#include <QString>

#include <cstddef>
#include <span>

class QPainter;

namespace chromamatch {

// "1 sample", "40 samples".
QString SamplesText(std::size_t count);

struct LegendContent {
    const GroupedRuns& grouped;
    bool showStartPoints;
    bool firstStartsUnknown;  // some run's first sample has no known start
    int circlesLeftOut;  // tolerance circles the picture left out
    double macadamMultiple;  // 0: MacAdam's ellipses not drawn
    QString monitorGamutCaption;  // empty: no monitor gamut drawn
};

// The legend, in layout.legend: what the colours stand for (each preset
// group's marker and count, with the mean and SD of its chosen points when
// there are at most eight groups; or each run's or observer's colour, then
// the presets' marker shapes), then a key of the marks drawn.
void DrawLegend(QPainter& painter, const PlotLayout& layout, const LegendContent& content);

}  // namespace chromamatch
