#include "chromaticity/StartPointCandidates.h"

#include "chromaticity/Plane.h"

namespace chromamatch {

const std::vector<StartPoint>& GamutPixels()
{
    static const std::vector<StartPoint> pixels = [] {
        std::vector<StartPoint> outline;
        std::vector<StartPoint> inner;
        for (int x = 0; x < PlaneSize; ++x) {
            std::vector<int> rows;
            for (int y = 0; y < PlaneSize; ++y)
                if (InGamut(x, y) == 1)
                    rows.push_back(y);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const UvChromaticity uv = PlaneToChromaticity(x, rows[i]);
                const bool extreme = i == 0 || i + 1 == rows.size();
                (extreme ? outline : inner).push_back({x, rows[i], uv.u, uv.v});
            }
        }
        outline.insert(outline.end(), inner.begin(), inner.end());
        return outline;
    }();
    return pixels;
}

bool IsStartPointCandidate(const StartPoint& pixel, const ReferenceWhite& white)
{
    return InCircle(pixel.u, pixel.v, white.whiteU, white.whiteV, white.radius) == 0;
}

bool AnyStartPointCandidate(const ReferenceWhite& white)
{
    for (const StartPoint& pixel : GamutPixels())
        if (IsStartPointCandidate(pixel, white))
            return true;
    return false;
}

std::vector<StartPoint> StartPointCandidates(const ReferenceWhite& white)
{
    std::vector<StartPoint> candidates;
    for (const StartPoint& pixel : GamutPixels())
        if (IsStartPointCandidate(pixel, white))
            candidates.push_back(pixel);
    return candidates;
}

}  // namespace chromamatch
