#pragma once

#include <array>
#include <cstdint>

namespace vsgv8 {

// Side of the dither's threshold tile, output pixels.
inline constexpr int DitherTileSide = 64;
inline constexpr int BlueNoiseCells = DitherTileSide * DitherTileSide;

// The rank of each cell's threshold, 0 .. BlueNoiseCells - 1, row by row.
using Ranks = std::array<std::uint16_t, BlueNoiseCells>;

// A blue-noise threshold tile, made by Ulichney's void-and-cluster method
// (1993) on the torus, with his Gaussian filter of sigma 1.5 pixels. Blue
// noise rather than an ordered (Bayer) matrix: the pixels of a level above
// are spread evenly at every fraction without the ordered matrix's regular
// cross-hatch, and a shifted copy of the tile is unrelated to the tile,
// while every shift of a Bayer matrix shows one of the same two
// checkerboards at a half level, so three channels cannot be kept apart.
// Every threshold set {rank < k} is itself evenly spread, which keeps the
// mean of any 32 by 32 block within about a hundredth of a level.
//
// The tile is the same in every run: it is made once, at build time, by
// make_dither_ranks, which writes BlueNoiseRankTable.
Ranks MakeBlueNoiseRanks();

// MakeBlueNoiseRanks(), as computed when the library was built.
extern const Ranks BlueNoiseRankTable;

}  // namespace vsgv8
