#pragma once

#include "BlueNoise.h"
#include "ColourConversion.h"

#include <array>
#include <functional>

namespace vsgv8 {

// The light the monitor gives for an RGB it receives (output levels over
// their maximum, each 0..1), in a linear colour space such as CIE XYZ, in
// which the light of a dithered patch is the mean of its pixels' light.
using LightModel = std::function<XyzColour(Rgb received)>;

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

// The threshold ranks of the tile's cells in each channel (see DitherRank),
// cell (column, row) at row · side + column.
const std::array<std::array<int, 3>, BlueNoiseCells>& TileRanks();

}  // namespace vsgv8
