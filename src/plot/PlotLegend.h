#pragma once

#include "plot/PlotMapping.h"
#include "plot/PlotStyle.h"
#include "plot/PresetGroups.h"

#include <QString>

#include <array>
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
    std::array<bool, MarkCount> inView = AllMarks();  // the marks drawn in view: only those are keyed
    bool sharedWhites = false;  // some white and circle are shared by several series, and drawn neutral
    bool wrap = false;  // long lines wrap rather than shrink the legend's text

    static constexpr std::array<bool, MarkCount> AllMarks()
    {
        std::array<bool, MarkCount> all{};
        all.fill(true);
        return all;
    }
};

// The legend, in layout.legend: what the colours stand for (each preset
// group's marker and count, with the mean and SD of its chosen points when
// there are at most eight groups; or each run's or observer's colour, then
// the presets' marker shapes), then a key of the marks drawn.
void DrawLegend(QPainter& painter, const PlotLayout& layout, const LegendContent& content);

// The same in `box`; with two columns, the colours in its left half and the
// key in its right half. Names are given in full, wrapped where too long.
// Returns the height drawn, in pixels.
double DrawLegendIn(
    QPainter& painter, const PlotLayout& layout, const QRectF& box, bool twoColumns, const LegendContent& content);

}  // namespace chromamatch
