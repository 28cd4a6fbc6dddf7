#pragma once

#include "BlueNoise.h"
#include "Types.h"

#include <array>

namespace vsgv8 {

// How many pixels of the dither's threshold tile take the level above
// `low[c]` in each channel (0 .. tile cells), chosen so that the tile's mean
// light is `received`'s own light. `received` is the RGB the monitor is to
// receive, in levels (each within low .. low + 1, or at the top level). The
// tile's light is summed over the combinations of levels its pixels really
// show, as the threshold tile lays them out: in a cell of the levels where
// the light is not a linear function of the levels (a lookup table's cell
// boundary, a curve's bend), mixing by level value alone misses the light.
// The counts are refined by Newton steps from the mix by level value, with
// the Jacobian of the mean light in the channels' fractions taken as if the
// channels mixed independently; each step is judged by the exact mean.
std::array<int, 3> AboveCountsByLight(
    const std::array<int, 3>& low, int maxLevel, const std::array<double, 3>& received, const LightModel& light);

}  // namespace vsgv8
