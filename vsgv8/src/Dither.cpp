#include "Dither.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vsgv8 {

namespace {

constexpr int Side = DitherTileSide;
constexpr int Cells = Side * Side;

using Ranks = std::array<std::uint16_t, Cells>;

// A blue-noise threshold tile, made by Ulichney's void-and-cluster method
// (1993) on the torus, with his Gaussian filter of sigma 1.5 pixels. Blue
// noise rather than an ordered (Bayer) matrix: the pixels of a level above
// are spread evenly at every fraction without the ordered matrix's regular
// cross-hatch, and a shifted copy of the tile is unrelated to the tile,
// while every shift of a Bayer matrix shows one of the same two
// checkerboards at a half level, so three channels cannot be kept apart.
// Every threshold set {rank < k} is itself evenly spread, which keeps the
// mean of any 32 by 32 block within about a hundredth of a level.
Ranks MakeBlueNoiseRanks()
{
    // The filter reaches Reach pixels each way: beyond, exp(-d²/2σ²) is
    // below 1e-8 of its peak and changes no choice.
    constexpr double sigma = 1.5;
    constexpr int Reach = 9;
    constexpr int Span = 2 * Reach + 1;
    std::array<double, Span * Span> kernel;
    for (int dy = -Reach; dy <= Reach; ++dy)
        for (int dx = -Reach; dx <= Reach; ++dx)
            kernel[(dy + Reach) * Span + dx + Reach] = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));

    // energy[p]: the filtered density of the "on" pixels at p.
    std::vector<char> on(Cells, 0);
    std::vector<double> energy(Cells, 0.0);
    const auto toggle = [&](int p, bool set) {
        on[p] = set;
        const double sign = set ? 1.0 : -1.0;
        const int px = p % Side;
        const int py = p / Side;
        for (int dy = -Reach; dy <= Reach; ++dy) {
            const double* k = kernel.data() + (dy + Reach) * Span + Reach;
            double* e = energy.data() + ((py + dy) & (Side - 1)) * Side;
            for (int dx = -Reach; dx <= Reach; ++dx)
                e[(px + dx) & (Side - 1)] += sign * k[dx];
        }
    };
    // The "on" pixel in the tightest cluster, the "off" pixel in the largest void.
    const auto tightestCluster = [&] {
        int best = -1;
        for (int p = 0; p < Cells; ++p)
            if (on[p] && (best < 0 || energy[p] > energy[best]))
                best = p;
        return best;
    };
    const auto largestVoid = [&] {
        int best = -1;
        for (int p = 0; p < Cells; ++p)
            if (!on[p] && (best < 0 || energy[p] < energy[best]))
                best = p;
        return best;
    };

    // A tenth of the pixels at random (a fixed seed: the same tile in every
    // run), then moved from the tightest cluster to the largest void until
    // that move would put a pixel back where it was.
    std::mt19937 random(1);
    int ones = 0;
    while (ones < Cells / 10) {
        const int p = static_cast<int>(random() % Cells);
        if (!on[p]) {
            toggle(p, true);
            ++ones;
        }
    }
    for (int moves = 0; moves < Cells; ++moves) {
        const int cluster = tightestCluster();
        toggle(cluster, false);
        const int gap = largestVoid();
        toggle(gap, true);
        if (gap == cluster)
            break;
    }
    const std::vector<char> initialOn = on;
    const std::vector<double> initialEnergy = energy;

    Ranks ranks{};
    // The initial pixels take the ranks below their count, the tightest
    // cluster first removed taking the highest; every other pixel, in the
    // largest void at its turn, the ranks from their count on. (Filling the
    // voids of the majority is the same as removing the clusters of the
    // minority of "off" pixels: their energies add up to a constant.)
    for (int rank = ones; rank > 0;) {
        const int cluster = tightestCluster();
        toggle(cluster, false);
        ranks[cluster] = static_cast<std::uint16_t>(--rank);
    }
    on = initialOn;
    energy = initialEnergy;
    for (int rank = ones; rank < Cells; ++rank) {
        const int gap = largestVoid();
        toggle(gap, true);
        ranks[gap] = static_cast<std::uint16_t>(rank);
    }
    return ranks;
}

const Ranks& BlueNoiseRanks()
{
    static const Ranks ranks = MakeBlueNoiseRanks();
    return ranks;
}

// Where each channel reads the tile: far apart, and in no simple ratio, so
// that the three channels go up a level at unrelated pixels.
struct Phase {
    int column;
    int row;
};
constexpr std::array<Phase, 3> Phases = {{{0, 0}, {23, 41}, {45, 12}}};

int Shift(int channel, PixelFormat format)
{
    // Red's shift in the packed pixel; green is always in the middle.
    const bool redHigh = format != PixelFormat::Bgr10;
    const int width = format == PixelFormat::Rgb8 ? 8 : 10;
    return (channel == 1 ? 1 : (channel == 0) == redHigh ? 2 : 0) * width;
}

std::uint32_t Opaque(PixelFormat format) { return format == PixelFormat::Rgb8 ? 0xff000000u : 0xc0000000u; }

}  // namespace

int DitherRank(int channel, int column, int row)
{
    const Phase& phase = Phases[static_cast<std::size_t>(channel)];
    return BlueNoiseRanks()[static_cast<std::size_t>(ScreenTile::Offset(column + phase.column, row + phase.row))];
}

void PrepareDither() { BlueNoiseRanks(); }

int MaxLevel(PixelFormat format) { return format == PixelFormat::Rgb8 ? 255 : 1023; }

std::uint32_t BlackPixel(PixelFormat format) { return Opaque(format); }

int LevelOf(std::uint32_t pixel, PixelFormat format, int channel)
{
    return static_cast<int>(pixel >> Shift(channel, format)) & MaxLevel(format);
}

ScreenTile::ScreenTile(Rgb rgb, DitherMode mode, PixelFormat format)
{
    const int max = MaxLevel(format);
    pixels_.fill(Opaque(format));
    const double values[3] = {rgb.r, rgb.g, rgb.b};
    for (int channel = 0; channel < 3; ++channel) {
        // NaN has been clipped to 0 already; the clamp keeps the levels in
        // range whatever comes.
        const double v = std::clamp(values[channel], 0.0, 1.0) * max;
        int low = 0;
        int above = 0;  // pixels of the tile that take the level above
        if (mode == DitherMode::Off) {
            low = static_cast<int>(std::lround(v));
        } else {
            low = std::min(static_cast<int>(std::floor(v)), max);
            const double fraction = v - low;
            above = low == max ? 0 : std::clamp(static_cast<int>(std::ceil(fraction * Cells - 0.5)), 0, Cells);
        }
        const int shift = Shift(channel, format);
        for (int row = 0; row < Side; ++row)
            for (int column = 0; column < Side; ++column) {
                const int level = low + (above > 0 && DitherRank(channel, column, row) < above ? 1 : 0);
                pixels_[static_cast<std::size_t>(row * Side + column)] |= static_cast<std::uint32_t>(level) << shift;
            }
    }
}

}  // namespace vsgv8
