#pragma once

#include "BlueNoise.h"

#include <array>

namespace vsgv8 {

// Where output pixel (column, row) falls in the threshold tile, which
// repeats over the output: row · side + column, each taken modulo the side.
inline int TileOffset(int column, int row)
{
    return (row & (DitherTileSide - 1)) * DitherTileSide + (column & (DitherTileSide - 1));
}

// The rank, 0 .. DitherTileSide² - 1, of the threshold of output pixel
// (column, row) in channel 0 (red), 1 (green) or 2 (blue). A pixel whose
// value lies a fraction f of a level above a level shows the level above
// when its rank is below f · DitherTileSide², rounded to the nearest rank.
int DitherRank(int channel, int column, int row);

// The threshold ranks of the tile's cells in each channel (see DitherRank),
// cell (column, row) at row · side + column.
const std::array<std::array<int, 3>, BlueNoiseCells>& TileRanks();

}  // namespace vsgv8
