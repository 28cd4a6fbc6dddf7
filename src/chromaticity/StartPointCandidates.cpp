#include "chromaticity/StartPointCandidates.h"

#include "chromaticity/Plane.h"

#include <array>

namespace chromamatch {

const std::vector<StartPoint>& GamutPixels()
{
    // Counted first and then filled, so that the list is allocated once at
    // its size (1.5 MB): growing it page by page and joining two lists cost
    // start-up more than a second pass over the gamut.
    static const std::vector<StartPoint> pixels = [] {
        std::array<int, PlaneSize> first;
        std::array<int, PlaneSize> last;
        first.fill(-1);
        last.fill(-1);
        std::size_t count = 0;
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                if (InGamut(x, y)) {
                    if (first[x] < 0)
                        first[x] = y;
                    last[x] = y;
                    ++count;
                }
        std::vector<StartPoint> list;
        list.reserve(count);
        const auto add = [&list](int x, int y) {
            const UvChromaticity uv = PlaneToChromaticity(x, y);
            list.push_back({x, y, uv.u, uv.v});
        };
        for (int x = 0; x < PlaneSize; ++x) {
            if (first[x] >= 0)
                add(x, first[x]);
            if (last[x] > first[x])
                add(x, last[x]);
        }
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = first[x] + 1; y < last[x]; ++y)
                if (InGamut(x, y))
                    add(x, y);
        return list;
    }();
    return pixels;
}

bool IsStartPointCandidate(const StartPoint& pixel, const ReferenceWhite& white)
{
    return !InCircle(pixel.u, pixel.v, white.whiteU, white.whiteV, white.radius);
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
