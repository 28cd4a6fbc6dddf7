#include "BlueNoise.h"

#include <cmath>
#include <random>
#include <vector>

namespace vsgv8 {

namespace {

constexpr int Side = DitherTileSide;
constexpr int Cells = BlueNoiseCells;

}  // namespace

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

}  // namespace vsgv8
