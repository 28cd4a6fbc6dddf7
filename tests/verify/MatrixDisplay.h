#pragma once

#include "verify/VerifyDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chromamatch {

// A display whose colour model is known exactly: sRGB's primaries, D65 white
// and channel curves (IEC 61966-2-1), a channel counted as clipped when it
// lies more than 1e-4 outside 0..1, as the stimulus library counts it. What
// the verification computes from its conversion can be checked against it.
class MatrixDisplay : public VerifyDisplay {
public:
    using Matrix = std::array<std::array<double, 3>, 3>;
    static constexpr double White = 80;  // cd/m2
    // How far outside 0..1 a channel lies before a clip is counted: the
    // library counts one beyond 1e-4 of X + Y + Z, far more than 1e-4 of a
    // dark channel.
    double clipTolerance = 1e-4;
    // Linear RGB (of the white's luminance) to XYZ relative to Y = 1.
    static constexpr Matrix ToXyz{{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};

    // The colour that device RGB shows.
    static XyY ColourOf(double r, double g, double b)
    {
        const double linear[3] = {Linear(r), Linear(g), Linear(b)};
        double xyz[3] = {0, 0, 0};
        for (int row = 0; row < 3; ++row)
            for (int c = 0; c < 3; ++c)
                xyz[row] += White * ToXyz[row][c] * linear[c];
        const double sum = xyz[0] + xyz[1] + xyz[2];
        return {xyz[0] / sum, xyz[1] / sum, xyz[1]};
    }

    ShownColour Convert(const XyY& colour) override
    {
        const double xyz[3] = {colour.x * colour.luminance / colour.y, colour.luminance,
            (1 - colour.x - colour.y) * colour.luminance / colour.y};
        const Matrix inverse = Inverse(ToXyz);
        double linear[3] = {0, 0, 0};
        bool clipped = false;
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k)
                linear[c] += inverse[c][k] * xyz[k] / White;
        }
        double rgb[3];
        for (int c = 0; c < 3; ++c) {
            rgb[c] = Encoded(linear[c]);
            clipped = clipped || rgb[c] < -clipTolerance || rgb[c] > 1 + clipTolerance;
            rgb[c] = std::clamp(rgb[c], heldLow, 1.0);
        }
        return {rgb[0], rgb[1], rgb[2], clipped};
    }
    ShownColour Show(const XyY& colour) override { return Convert(colour); }
    // What a channel clipped at 0 reads: the stimulus library's inverted
    // curves may give a rounding above 0 (1e-15) rather than 0 itself.
    double heldLow = 0.0;
    void Wait(double) override {}
    double WhiteLuminance() const override { return White; }

private:
    // The sRGB curves, extended beyond 0..1 by symmetry and by the power law,
    // so that a clipped colour's channel is known.
    static double Linear(double v)
    {
        const double a = std::abs(v);
        return std::copysign(a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4), v);
    }
    static double Encoded(double l)
    {
        const double a = std::abs(l);
        return std::copysign(a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1 / 2.4) - 0.055, l);
    }

    static Matrix Inverse(const Matrix& m)
    {
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
            m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        Matrix inverse{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // The cofactor of (c, r), by the cyclic rule.
                const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
                inverse[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
            }
        return inverse;
    }
};

}  // namespace chromamatch
