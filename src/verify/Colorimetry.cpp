#include "verify/Colorimetry.h"

#include <cmath>

namespace chromamatch {

UvY UvYOfXyz(const Xyz& xyz)
{
    const double denominator = xyz.x + 15.0 * xyz.y + 3.0 * xyz.z;
    if (!(denominator > 0))
        return {0, 0, xyz.y};
    return {4.0 * xyz.x / denominator, 9.0 * xyz.y / denominator, xyz.y};
}

XyY XyYOfUvY(const UvY& colour)
{
    const double denominator = 6.0 * colour.u - 16.0 * colour.v + 12.0;
    return {9.0 * colour.u / denominator, 4.0 * colour.v / denominator, colour.luminance};
}

UvY UvYOfXyY(const XyY& colour)
{
    const double denominator = -2.0 * colour.x + 12.0 * colour.y + 3.0;
    return {4.0 * colour.x / denominator, 9.0 * colour.y / denominator, colour.luminance};
}

double UvDistance(const UvY& a, const UvY& b) { return std::hypot(a.u - b.u, a.v - b.v); }

}  // namespace chromamatch
