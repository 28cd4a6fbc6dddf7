#pragma once

#include "chromaticity/Plane.h"
#include "plot/CovarianceEllipse.h"
#include "plot/PlotRun.h"
#include "plot/PresetGroups.h"
#include "record/ReferenceWhite.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace chromamatch {

// What one row of the summary sums up: the samples of one preset of one
// series (a run, an observer's runs pooled, or all runs by preset).
struct GroupSummary {
    int preset = 0;
    PointStatistics chosen;  // of the chosen points
    double distanceSum = 0;  // of the chosen points from their samples' white
    std::size_t inGamut = 0;  // chosen points inside the gamut of the plane
    std::size_t inMonitor = 0;  // inside the monitor's gamut, when one is given
    std::optional<ReferenceWhite> white;  // the one white of its samples; none when they had several
    bool severalWhites = false;
    std::vector<std::size_t> runs;  // the runs it pools, by index, increasing
};

// One group's summary; monitor is the monitor gamut's closed outline (may be empty).
GroupSummary SummarizeGroup(const PresetGroup& group, std::span<const UvChromaticity> monitor);

// Two summaries of one preset pooled, as if of all their samples: the
// means and covariances after Chan, Golub and LeVeque (1979), exact to a
// few ulps.
GroupSummary Pooled(const GroupSummary& a, const GroupSummary& b);

// One run's labels and its presets' summaries: all the table needs of it,
// so that a run's samples can be let go once it is read.
struct RunSummary {
    std::string name;
    std::string observer;
    std::string session;
    std::string source;
    std::vector<GroupSummary> presets;  // increasing preset number
};

// run is the run's index among all runs the table sums up.
RunSummary SummarizeRun(const PlotRun& run, std::size_t index, std::span<const UvChromaticity> monitorGamut);

// The table of runs summed up one by one, as SummaryTableCsv describes.
std::string SummaryTableOf(std::span<const RunSummary> runs, ColourBy by, bool withMonitor);

// The summary table: CSV after RFC 4180 in the C locale, one row per series
// and preset at the level of the figure's grouping (by run: each run's
// presets; by observer: each observer's runs pooled; by preset: all runs
// pooled), series in the order first seen, presets increasing, lines ended
// by CR LF, text fields in double quotes, reals with 17 significant digits
// and "." as decimal separator. The columns:
//   run, observer, session   the series' name and its labels (empty when not recorded or not shared)
//   runs                     the sources (folder and file name) of the runs it pools, "; " between
//   preset                   the preset number
//   n                        its samples
//   white_u, white_v, radius the preset's reference white and tolerance radius; empty when its samples had several
//   mean_u, mean_v           mean chosen u', v'
//   sd_u, sd_v               population SD (divided by n, as the report's)
//   sd_u_sample, sd_v_sample sample SD (divided by n - 1; empty for one sample)
//   ellipse_major, ellipse_minor   semi-axes of the 1-SD covariance ellipse (population), in u'v'
//   ellipse_angle            its major axis's direction, degrees from +u' towards +v', in (-90, 90]
//   mean_distance_white      mean u'v' distance of the chosen points from their samples' white
//   n_in_gamut               chosen points inside the gamut of the plane
//   n_in_monitor             chosen points inside the monitor's gamut (empty without --gamut)
std::string SummaryTableCsv(
    std::span<const PlotRun> runs, ColourBy by = ColourBy::Run, std::span<const UvChromaticity> monitorGamut = {});

}  // namespace chromamatch
