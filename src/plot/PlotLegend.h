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

// The legend, in layout.legend: each preset group's marker and count (with
// the mean and SD of its chosen points when there are at most eight groups),
// then a key of the marks. circlesLeftOut is how many tolerance circles the
// picture left out; the key says so.
void DrawLegend(QPainter& painter, const PlotLayout& layout, std::span<const PresetGroup> groups, bool showStartPoints,
    int circlesLeftOut);

}  // namespace chromamatch
