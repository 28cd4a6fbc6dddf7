#include "DitherByLight.h"

#include "DitherRank.h"

#include <algorithm>
#include <cmath>

namespace vsgv8 {

namespace {

constexpr int Cells = BlueNoiseCells;

using Vector = std::array<double, 3>;

Vector Of(XyzColour c) { return {c.X, c.Y, c.Z}; }

// The tile's mean light when channel c takes the level above at the
// above[c] pixels of lowest rank: each pixel's light is that of its corner
// of the cell (bit 2 red, 1 green, 0 blue).
Vector MeanLight(const std::array<int, 3>& above, const std::array<Vector, 8>& corners)
{
    std::array<int, 8> count{};
    for (const auto& rank : TileRanks())
        ++count[static_cast<std::size_t>(
            (rank[0] < above[0]) << 2 | (rank[1] < above[1]) << 1 | static_cast<int>(rank[2] < above[2]))];
    Vector mean{};
    for (std::size_t corner = 0; corner < 8; ++corner)
        for (std::size_t k = 0; k < 3; ++k)
            mean[k] += count[corner] * corners[corner][k] / Cells;
    return mean;
}

double SquaredDistance(const Vector& a, const Vector& b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// Solves the 3×3 system m·x = v by Cramer's rule; false when singular.
bool Solve(const std::array<Vector, 3>& m, const Vector& v, Vector& x)
{
    const auto det = [](const std::array<Vector, 3>& a) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
            a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (!(std::abs(d) > 0) || !std::isfinite(d))
        return false;
    for (std::size_t column = 0; column < 3; ++column) {
        std::array<Vector, 3> replaced = m;
        for (std::size_t row = 0; row < 3; ++row)
            replaced[row][column] = v[row];
        x[column] = det(replaced) / d;
    }
    return true;
}

}  // namespace

std::array<int, 3> AboveCountsByLight(
    const std::array<int, 3>& low, int maxLevel, const std::array<double, 3>& received, const LightModel& light)
{
    // A channel at the top level has no level above to mix in.
    std::array<bool, 3> free{};
    Vector fraction{};
    for (std::size_t c = 0; c < 3; ++c) {
        free[c] = low[c] < maxLevel;
        fraction[c] = free[c] ? std::clamp(received[c] - low[c], 0.0, 1.0) : 0.0;
    }
    std::array<Vector, 8> corners;
    for (int corner = 0; corner < 8; ++corner) {
        const auto level = [&](int c) {
            const int up = free[static_cast<std::size_t>(c)] && (corner >> (2 - c) & 1);
            return static_cast<double>(low[static_cast<std::size_t>(c)] + up) / maxLevel;
        };
        corners[static_cast<std::size_t>(corner)] = Of(light(Rgb{level(0), level(1), level(2)}));
    }
    const Vector target = Of(light(Rgb{received[0] / maxLevel, received[1] / maxLevel, received[2] / maxLevel}));

    const auto counts = [](const Vector& f) {
        std::array<int, 3> above{};
        for (std::size_t c = 0; c < 3; ++c)
            above[c] = std::clamp(static_cast<int>(std::lround(f[c] * Cells)), 0, Cells);
        return above;
    };
    std::array<int, 3> above = counts(fraction);
    Vector mean = MeanLight(above, corners);
    std::array<int, 3> best = above;
    double bestError = SquaredDistance(mean, target);
    // Each step lands within a count or two of the mix that is right to
    // first order; a few suffice, and the best mix seen is kept.
    for (int step = 0; step < 4 && bestError > 0; ++step) {
        // Columns: the mean light's change per unit of each channel's fraction.
        std::array<Vector, 3> jacobian{};  // jacobian[c] is column c
        for (std::size_t c = 0; c < 3; ++c) {
            if (!free[c])
                continue;
            const int bit = 1 << (2 - c);
            for (int corner = 0; corner < 8; ++corner) {
                if ((corner & bit) == 0)
                    continue;
                double weight = 1;
                for (std::size_t other = 0; other < 3; ++other)
                    if (other != c)
                        weight *= (corner >> (2 - other) & 1) ? fraction[other] : 1 - fraction[other];
                for (std::size_t k = 0; k < 3; ++k)
                    jacobian[c][k] += weight *
                        (corners[static_cast<std::size_t>(corner)][k] -
                            corners[static_cast<std::size_t>(corner & ~bit)][k]);
            }
        }
        // Least squares over the free channels: normal equations, with a
        // fixed channel's row made trivial.
        std::array<Vector, 3> normal{};
        Vector rightSide{};
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j)
                for (std::size_t k = 0; k < 3; ++k)
                    normal[i][j] += jacobian[i][k] * jacobian[j][k];
            if (!free[i])
                normal[i][i] = 1;
            for (std::size_t k = 0; k < 3; ++k)
                rightSide[i] += jacobian[i][k] * (target[k] - mean[k]);
        }
        Vector change{};
        if (!Solve(normal, rightSide, change))
            break;
        for (std::size_t c = 0; c < 3; ++c)
            if (free[c])
                fraction[c] = std::clamp(fraction[c] + change[c], 0.0, 1.0);
        const std::array<int, 3> next = counts(fraction);
        if (next == above)
            break;
        above = next;
        mean = MeanLight(above, corners);
        if (const double error = SquaredDistance(mean, target); error < bestError) {
            best = above;
            bestError = error;
        }
    }
    return best;
}

}  // namespace vsgv8
