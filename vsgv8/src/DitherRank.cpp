#include "DitherRank.h"

namespace vsgv8 {

namespace {

// Where each channel reads the tile: far apart, and in no simple ratio, so
// that the three channels go up a level at unrelated pixels.
struct Phase {
    int column;
    int row;
};
constexpr std::array<Phase, 3> Phases = {{{0, 0}, {23, 41}, {45, 12}}};

}  // namespace

int DitherRank(int channel, int column, int row)
{
    const Phase& phase = Phases[static_cast<std::size_t>(channel)];
    return BlueNoiseRankTable[static_cast<std::size_t>(TileOffset(column + phase.column, row + phase.row))];
}

const std::array<std::array<int, 3>, BlueNoiseCells>& TileRanks()
{
    static const auto ranks = [] {
        std::array<std::array<int, 3>, BlueNoiseCells> table{};
        for (int row = 0; row < DitherTileSide; ++row)
            for (int column = 0; column < DitherTileSide; ++column)
                for (int channel = 0; channel < 3; ++channel)
                    table[static_cast<std::size_t>(row * DitherTileSide + column)][static_cast<std::size_t>(channel)] =
                        DitherRank(channel, column, row);
        return table;
    }();
    return ranks;
}

}  // namespace vsgv8
