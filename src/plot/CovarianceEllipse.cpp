#include "plot/CovarianceEllipse.h"

#include "report/PopulationStatistics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace chromamatch {

PointStatistics ComputeStatistics(std::span<const UvChromaticity> points)
{
    PointStatistics s;
    s.count = static_cast<int>(points.size());
    if (s.count == 0)
        return s;
    // The mean by the rule of the report's summary; the covariance about it
    // in a second pass, as one-pass sums of squares would cancel for a spread
    // that is tiny against its mean.
    s.meanU = PopulationStatisticsOf(points, &UvChromaticity::u).mean;
    s.meanV = PopulationStatisticsOf(points, &UvChromaticity::v).mean;
    double ssU = 0, ssV = 0, sp = 0;
    for (const UvChromaticity& p : points) {
        const double du = p.u - s.meanU;
        const double dv = p.v - s.meanV;
        ssU += du * du;
        ssV += dv * dv;
        sp += du * dv;
    }
    s.varianceU = ssU / s.count;
    s.varianceV = ssV / s.count;
    s.covarianceUV = sp / s.count;
    return s;
}

Ellipse CovarianceEllipse(const PointStatistics& s, double sdMultiple)
{
    // Eigenvalues of the symmetric 2x2 covariance in closed form; the hypot
    // keeps the difference exact enough when the spread is nearly circular.
    const double halfSum = (s.varianceU + s.varianceV) / 2;
    const double halfDifference = (s.varianceU - s.varianceV) / 2;
    const double radius = std::hypot(halfDifference, s.covarianceUV);
    const double major = halfSum + radius;
    const double minor = std::max(halfSum - radius, 0.0);  // rounding can leave -1e-20
    double angle = 0.5 * std::atan2(s.covarianceUV, halfDifference);
    if (angle <= -std::numbers::pi / 2)
        angle += std::numbers::pi;
    return {s.meanU, s.meanV, sdMultiple * std::sqrt(major), sdMultiple * std::sqrt(minor), angle};
}

}  // namespace chromamatch
