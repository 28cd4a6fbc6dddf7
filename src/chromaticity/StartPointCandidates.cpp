#include "chromaticity/StartPointCandidates.h"

#include "chromaticity/Plane.h"

const std::vector<PlanePixel>& GamutPixels()
{
    static const std::vector<PlanePixel> pixels = [] {
        std::vector<PlanePixel> outline;
        std::vector<PlanePixel> inner;
        for (int x = 0; x < PlaneSize; ++x) {
            std::vector<int> rows;
            for (int y = 0; y < PlaneSize; ++y)
                if (InGamut(x, y) == 1)
                    rows.push_back(y);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const bool extreme = i == 0 || i + 1 == rows.size();
                (extreme ? outline : inner).push_back({x, rows[i]});
            }
        }
        outline.insert(outline.end(), inner.begin(), inner.end());
        return outline;
    }();
    return pixels;
}

bool IsStartPointCandidate(const PlanePixel& pixel, const ReferenceWhite& white)
{
    const UvChromaticity uv = PlaneToChromaticity(pixel.planeX, pixel.planeY);
    return InCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius) == 0;
}

bool AnyStartPointCandidate(const ReferenceWhite& white)
{
    for (const PlanePixel& pixel : GamutPixels())
        if (IsStartPointCandidate(pixel, white))
            return true;
    return false;
}

std::vector<PlanePixel> StartPointCandidates(const ReferenceWhite& white)
{
    std::vector<PlanePixel> candidates;
    for (const PlanePixel& pixel : GamutPixels())
        if (IsStartPointCandidate(pixel, white))
            candidates.push_back(pixel);
    return candidates;
}
