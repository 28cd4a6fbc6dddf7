#include "plot/GamutOutline.h"

namespace {

// planeY = slope * planeX + offset, in plane pixels: the four edges of the
// gamut test, in its order (InGamut in chromaticity/Plane.cpp).
struct Edge {
    double slope;
    double offset;
};
constexpr Edge Edges[4] = {
    {-6.6286, 1601.3},
    {-0.3425, 488.62},
    {1.3663, -63.308},
    {-0.1331, 678.91},
};

UvChromaticity Intersection(const Edge& a, const Edge& b)
{
    const double planeX = (b.offset - a.offset) / (a.slope - b.slope);
    const double planeY = a.slope * planeX + a.offset;
    return {planeX / PixelsPerUnit, planeY / PixelsPerUnit};
}

}  // namespace

std::array<UvChromaticity, 4> GamutCorners()
{
    return {Intersection(Edges[0], Edges[3]), Intersection(Edges[0], Edges[1]),
            Intersection(Edges[1], Edges[2]), Intersection(Edges[2], Edges[3])};
}
