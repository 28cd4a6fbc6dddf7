#pragma once

#include "chromaticity/Plane.h"

#include <span>
#include <vector>

namespace chromamatch {

// One of MacAdam's (1942) ellipses of observer PGN in CIE 1931 (x, y): the
// standard deviation of colour matching about a colour centre.
struct MacAdamEllipse {
    double x;  // colour centre
    double y;
    double a;  // semi-major axis, in units of 1e-3 of x and y
    double b;  // semi-minor axis, likewise
    double thetaDegrees;  // the major axis's direction, from +x towards +y
};

// The 25 ellipses, in the order of the published table.
std::span<const MacAdamEllipse> MacAdamEllipses1942();

// The ellipse at `multiple` standard deviations in CIE 1976 (u', v'): its
// boundary in xy, sampled at `points` equal steps of the parametric angle
// from the end of the major axis (point 0) through the end of the minor axis
// on the side of +y (point points / 4), each mapped to u'v' exactly. The map
// is projective, so the curve is not quite an ellipse; its Jacobian at the
// centre would be 1% off for the larger ellipses at 1x and 10% at 10x.
std::vector<UvChromaticity> MacAdamOutlineInUv(const MacAdamEllipse& e, double multiple, int points = 120);

}  // namespace chromamatch
