#include "chromaticity/Plane.h"

UvChromaticity PlaneToChromaticity(int planeX, int planeY)
{
    // A true division: multiplying by the double nearest 1/1180 changes the
    // last digit for many pixels, and the reports print 15 digits.
    return {planeX / static_cast<double>(PixelsPerUnit), planeY / static_cast<double>(PixelsPerUnit)};
}

XyChromaticity ChromaticityToXy(double u, double v)
{
    // CIE 1976 UCS inverse. d stays above 0.29 for every window position.
    const double d = 6.0 * u - 16.0 * v + 12.0;
    double x = 9.0 * u / d;
    double y = 4.0 * v / d;
    if (x < ChromaticityFloor)
        x = ChromaticityFloor;
    if (y < ChromaticityFloor)
        y = ChromaticityFloor;
    return {x, y};
}

int InGamut(int planeX, int planeY)
{
    // Four edges of a convex quadrilateral in plane pixels. In doubles these
    // decimal coefficients agree with exact arithmetic on every plane pixel.
    const double px = planeX;
    const double py = planeY;
    if (!(py > -6.6286 * px + 1601.3))
        return 0;
    if (!(py > -0.3425 * px + 488.62))
        return 0;
    if (!(py > 1.3663 * px - 63.308))
        return 0;
    if (!(py < -0.1331 * px + 678.91))
        return 0;
    return 1;
}

int InCircle(double u, double v, double centreU, double centreV, double R)
{
    // Differences, squares and their sum in the 80-bit extended format,
    // compared unrounded. In doubles, pixels that lie on the circle of a
    // stepped white in real numbers fall on the wrong side of it: pixel
    // (177, 590) comes out outside the circle of (0.23, 0.44, R 0.10).
    using Extended = long double;
    const Extended du = Extended(u) - centreU;
    const Extended dv = Extended(v) - centreV;
    const Extended r = R;
    return r * r > du * du + dv * dv ? 1 : 0;
}
