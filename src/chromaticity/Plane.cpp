#include "chromaticity/Plane.h"

#include "chromaticity/GamutEdges.h"

namespace chromamatch {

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

UvChromaticity XyToUv(double x, double y)
{
    const double d = -2.0 * x + 12.0 * y + 3.0;
    return {4.0 * x / d, 9.0 * y / d};
}

bool InGamut(int planeX, int planeY)
{
    const double px = planeX;
    const double py = planeY;
    for (const GamutEdge& edge : GamutEdges) {
        const double line = edge.RowAt(px);
        if (!(edge.gamutAbove ? py > line : py < line))
            return false;
    }
    return true;
}

bool InCircle(double u, double v, double centreU, double centreV, double R)
{
    // Differences, squares and their sum in the 80-bit extended format,
    // compared unrounded. In doubles, pixels that lie on the circle of a
    // stepped white in real numbers fall on the wrong side of it: pixel
    // (177, 590) comes out outside the circle of (0.23, 0.44, R 0.10).
    using Extended = long double;
    const Extended du = Extended(u) - centreU;
    const Extended dv = Extended(v) - centreV;
    const Extended r = R;
    return r * r > du * du + dv * dv;
}

}  // namespace chromamatch
