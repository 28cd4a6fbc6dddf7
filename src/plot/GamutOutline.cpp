#include "plot/GamutOutline.h"

#include "chromaticity/GamutEdges.h"

namespace chromamatch {

namespace {

UvChromaticity Intersection(const GamutEdge& a, const GamutEdge& b)
{
    const double planeX = (b.offset - a.offset) / (a.slope - b.slope);
    const double planeY = a.slope * planeX + a.offset;
    return {planeX / PixelsPerUnit, planeY / PixelsPerUnit};
}

}  // namespace

std::array<UvChromaticity, 4> GamutCorners()
{
    const auto& e = GamutEdges;
    return {Intersection(e[0], e[3]), Intersection(e[0], e[1]), Intersection(e[1], e[2]), Intersection(e[2], e[3])};
}

}  // namespace chromamatch
