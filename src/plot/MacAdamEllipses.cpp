#include "plot/MacAdamEllipses.h"

#include <array>
#include <cmath>
#include <numbers>

namespace chromamatch {

namespace {

// MacAdam, D. L. (1942). Visual sensitivities to color differences in
// daylight. J. Opt. Soc. Am. 32(5), 247-274, doi:10.1364/JOSA.32.000247:
// the observed ellipses of observer PGN as tabulated in Wyszecki, G. &
// Stiles, W. S. (2000), Color Science, 2nd ed., Wiley, table 2(5.4.1),
// p. 309 (colour centre x0, y0; 10^3 a; 10^3 b; theta in degrees).
constexpr std::array<MacAdamEllipse, 25> Table = {{
    {0.160, 0.057, 0.85, 0.35, 62.5},
    {0.187, 0.118, 2.20, 0.55, 77.0},
    {0.253, 0.125, 2.50, 0.50, 55.5},
    {0.150, 0.680, 9.60, 2.30, 105.0},
    {0.131, 0.521, 4.70, 2.00, 112.5},
    {0.212, 0.550, 5.80, 2.30, 100.0},
    {0.258, 0.450, 5.00, 2.00, 92.0},
    {0.152, 0.365, 3.80, 1.90, 110.0},
    {0.280, 0.385, 4.00, 1.50, 75.5},
    {0.380, 0.498, 4.40, 1.20, 70.0},
    {0.160, 0.200, 2.10, 0.95, 104.0},
    {0.228, 0.250, 3.10, 0.90, 72.0},
    {0.305, 0.323, 2.30, 0.90, 58.0},
    {0.385, 0.393, 3.80, 1.60, 65.5},
    {0.472, 0.399, 3.20, 1.40, 51.0},
    {0.527, 0.350, 2.60, 1.30, 20.0},
    {0.475, 0.300, 2.90, 1.10, 28.5},
    {0.510, 0.236, 2.40, 1.20, 29.5},
    {0.596, 0.283, 2.60, 1.30, 13.0},
    {0.344, 0.284, 2.30, 0.90, 60.0},
    {0.390, 0.237, 2.50, 1.00, 47.0},
    {0.441, 0.198, 2.80, 0.95, 34.5},
    {0.278, 0.223, 2.40, 0.55, 57.5},
    {0.300, 0.163, 2.90, 0.60, 54.0},
    {0.365, 0.153, 3.60, 0.95, 40.0},
}};

}  // namespace

std::span<const MacAdamEllipse> MacAdamEllipses1942() { return Table; }

std::vector<UvChromaticity> MacAdamOutlineInUv(const MacAdamEllipse& e, double multiple, int points)
{
    const double a = multiple * e.a * 1e-3, b = multiple * e.b * 1e-3;
    const double theta = e.thetaDegrees * std::numbers::pi / 180;
    const double c = std::cos(theta), s = std::sin(theta);
    std::vector<UvChromaticity> outline;
    outline.reserve(static_cast<std::size_t>(points));
    for (int k = 0; k < points; ++k) {
        const double t = 2 * std::numbers::pi * k / points;
        const double p = a * std::cos(t), q = b * std::sin(t);
        outline.push_back(XyToUv(e.x + p * c - q * s, e.y + p * s + q * c));
    }
    return outline;
}

}  // namespace chromamatch
