#include "verify/DisplayInverse.h"

#include <array>
#include <cmath>

namespace chromamatch {

namespace {

using Vector = std::array<double, 3>;

Vector Rgb(const ShownColour& shown) { return {shown.r, shown.g, shown.b}; }

// Outside the region where the conversion is smooth: clipped, or a channel
// held at its end. The display clips each channel to 0..1 but counts a clip
// only beyond 1e-4 of the colour, so a colour a little outside reads as
// shown while its RGB no longer follows it; a channel held at an end may
// read a rounding away from it (an inverted curve's bisection stops within
// 1e-15 of 0), hence the margin, far inside the 1e-4 the search keeps from
// the edge.
bool AtOrBeyondTheEdge(const ShownColour& shown)
{
    constexpr double Margin = 1e-9;
    const auto held = [](double channel) { return !(channel > Margin && channel < 1 - Margin); };
    return shown.clipped || held(shown.r) || held(shown.g) || held(shown.b);
}

bool Solve(std::array<Vector, 3> m, Vector b, Vector& x)
{
    // Gaussian elimination with partial pivoting on a 3x3 system.
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c]))
                pivot = r;
        if (!(std::abs(m[pivot][c]) > 1e-300))
            return false;
        std::swap(m[c], m[pivot]);
        std::swap(b[c], b[pivot]);
        for (int r = c + 1; r < 3; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 3; ++k)
                m[r][k] -= f * m[c][k];
            b[r] -= f * b[c];
        }
    }
    for (int c = 2; c >= 0; --c) {
        double s = b[c];
        for (int k = c + 1; k < 3; ++k)
            s -= m[c][k] * x[k];
        x[c] = s / m[c][c];
    }
    return true;
}

}  // namespace

std::optional<XyY> ColourOfRgb(VerifyDisplay& display, const ShownColour& rgb, const XyY& guess)
{
    constexpr double Inward = 1e-4;
    constexpr double Met = 1e-7;
    constexpr int Iterations = 40;
    Vector target = Rgb(rgb);
    for (double& channel : target)
        channel = 0.5 + (channel - 0.5) * (1 - 2 * Inward);

    Vector at{guess.x, guess.y, guess.luminance};
    for (int i = 0; i < Iterations; ++i) {
        const Vector now = Rgb(display.Convert({at[0], at[1], at[2]}));
        Vector miss;
        double worst = 0;
        for (int c = 0; c < 3; ++c) {
            miss[c] = now[c] - target[c];
            worst = std::max(worst, std::abs(miss[c]));
        }
        if (worst < Met)
            return XyY{at[0], at[1], at[2]};
        // Steps into the gamut: toward the white's chromaticity and down in
        // luminance, so that a colour on the edge is not clipped by its step.
        std::array<Vector, 3> jacobian{};
        const double steps[3] = {1e-6, 1e-6, 1e-6 * std::max(at[2], 1e-3)};
        for (int p = 0; p < 3; ++p) {
            Vector moved = at;
            double step = (p == 2) ? -steps[p] : steps[p];
            moved[p] += step;
            ShownColour probe = display.Convert({moved[0], moved[1], moved[2]});
            if (AtOrBeyondTheEdge(probe)) {
                step = -step;
                moved[p] = at[p] + step;
                probe = display.Convert({moved[0], moved[1], moved[2]});
            }
            const Vector moved3 = Rgb(probe);
            for (int c = 0; c < 3; ++c)
                jacobian[c][p] = (moved3[c] - now[c]) / step;
        }
        Vector delta{};
        if (!Solve(jacobian, miss, delta))
            return std::nullopt;
        // Damped: a full step may leave the gamut, where the clipped
        // conversion no longer says how far off the colour is.
        bool moved = false;
        for (double t = 1; t > 1e-6 && !moved; t /= 2) {
            const Vector next{at[0] - t * delta[0], at[1] - t * delta[1], at[2] - t * delta[2]};
            if (!(next[2] > 0) || !std::isfinite(next[0]) || !std::isfinite(next[1]))
                continue;
            if (AtOrBeyondTheEdge(display.Convert({next[0], next[1], next[2]})))
                continue;
            at = next;
            moved = true;
        }
        if (!moved)
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace chromamatch
