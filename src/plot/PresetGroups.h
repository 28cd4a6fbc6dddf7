#pragma once

#include "plot/CovarianceEllipse.h"
#include "plot/PlotRun.h"
#include "record/ReferenceWhite.h"
#include "record/Sample.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace chromamatch {

// A sample's chosen point and the start of its own trial.
struct StartPair {
    UvChromaticity start;
    UvChromaticity chosen;
};

// The samples of one preset number (of one series, when runs are told
// apart), as the plot shows them together.
struct PresetGroup {
    int preset;
    std::vector<Sample> samples;  // in recording order
    std::vector<ReferenceWhite> whites;  // distinct whites recorded with them, first seen first
    PointStatistics chosen;  // of the chosen points
    std::vector<StartPair> starts;  // the samples whose trial start is known
    std::size_t series = 0;  // which series of the figure it belongs to, and so its colour
    std::size_t panel = 0;  // which panel of the figure shows it
    std::vector<std::size_t> runs;  // the runs it pools, by their index, increasing
};

// One group for each preset number that has samples, in increasing number;
// trial starts by the report's rule (the previous row's start point).
std::vector<PresetGroup> GroupByPreset(std::span<const Sample> samples);

// What a figure's colours tell apart.
enum class ColourBy { Preset, Run, Observer };

// A colour of the figure and what it stands for.
struct Series {
    std::string label;  // "preset 3", a run's name, an observer's label
    std::size_t samples;
    std::string observer;  // the observer label they share, or empty
    std::string session;  // the session label they share, or empty
};

struct GroupedRuns {
    ColourBy by;
    std::vector<Series> series;
    // By preset: one group per preset over all runs, series[i] being
    // group i. Otherwise one group per series and preset, ordered by series,
    // then preset.
    std::vector<PresetGroup> groups;
    std::vector<int> presets;  // every preset number with samples, increasing
    // The panels' labels when the groups are split into panels (small
    // multiples), in the order of their first group; one empty label else.
    std::vector<std::string> panels;
};

// Runs without an observer label stand for themselves under
// ColourBy::Observer. With a facet, each group also falls in the panel of
// its run, observer or preset; groups are then ordered by panel, series
// and preset, and by preset a preset keeps its colour in every panel.
GroupedRuns GroupRuns(std::span<const PlotRun> runs, ColourBy by, std::optional<ColourBy> facet = std::nullopt);

}  // namespace chromamatch
