#pragma once

#include "plot/PlotRun.h"

#include <span>
#include <string>

namespace chromamatch {

// The summary table: CSV after RFC 4180 in the C locale, one row per run and
// preset (runs in the order given, presets increasing), lines ended by CR LF,
// text fields in double quotes, reals with 17 significant digits and "." as
// decimal separator. The columns:
//   run, observer, session   the run's name and its labels (empty when not recorded)
//   preset                   the preset number
//   n                        its samples in that run
//   mean_u, mean_v           mean chosen u', v'
//   sd_u, sd_v               population SD (divided by n, as the report's)
//   ellipse_major, ellipse_minor   semi-axes of the 1-SD covariance ellipse, in u'v'
//   ellipse_angle            its major axis's direction, degrees from +u' towards +v', in (-90, 90]
//   mean_distance_white      mean u'v' distance of the chosen points from their samples' white
std::string SummaryTableCsv(std::span<const PlotRun> runs);

}  // namespace chromamatch
