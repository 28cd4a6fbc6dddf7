#pragma once

#include "chromaticity/Plane.h"

#include <span>

namespace chromamatch {

// Mean and population covariance (divided by the count, as the report's SD)
// of a set of (u', v') points.
struct PointStatistics {
    int count = 0;
    double meanU = 0;
    double meanV = 0;
    double varianceU = 0;
    double varianceV = 0;
    double covarianceUV = 0;
};

PointStatistics ComputeStatistics(std::span<const UvChromaticity> points);

// The ellipse of constant Mahalanobis distance sdMultiple about the mean: its
// semi-axes are sdMultiple times the square roots of the covariance's
// eigenvalues. angle is the major axis's direction in radians, from the
// +u' axis towards +v', in (-pi/2, pi/2]. A circular spread gives angle 0.
struct Ellipse {
    double centreU;
    double centreV;
    double semiMajor;
    double semiMinor;
    double angle;
};

Ellipse CovarianceEllipse(const PointStatistics& statistics, double sdMultiple);

}  // namespace chromamatch
