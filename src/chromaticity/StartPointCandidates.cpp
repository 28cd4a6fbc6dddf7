#include "chromaticity/StartPointCandidates.h"

#include "chromaticity/GamutEdges.h"

#include <algorithm>
#include <cmath>

namespace chromamatch {

namespace {

StartPoint At(int planeX, int planeY)
{
    const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
    return {planeX, planeY, uv.u, uv.v};
}

}  // namespace

const std::array<GamutColumn, PlaneSize>& GamutColumns()
{
    // Each edge bounds a column's rows on one side only: "above" holds for
    // every integer row from floor(line) + 1 up, "below" for every one up to
    // ceil(line) - 1. Both are exact on the same line value that InGamut
    // compares with, so the run is the very pixels it accepts.
    static const std::array<GamutColumn, PlaneSize> columns = [] {
        std::array<GamutColumn, PlaneSize> all{};
        for (int x = 0; x < PlaneSize; ++x) {
            double first = 0;
            double last = PlaneSize - 1;
            for (const GamutEdge& edge : GamutEdges) {
                const double line = edge.RowAt(x);
                if (edge.gamutAbove)
                    first = std::max(first, std::floor(line) + 1);
                else
                    last = std::min(last, std::ceil(line) - 1);
            }
            // Clamped before conversion: a steep edge's row may be far off the plane.
            all[x] = {static_cast<int>(std::min(first, double(PlaneSize))), static_cast<int>(std::max(last, -1.0))};
        }
        return all;
    }();
    return columns;
}

const std::vector<StartPoint>& GamutPixels()
{
    // Built at the first draw that needs the whole list (a white that leaves
    // few candidates), not at start-up: 1.5 MB.
    static const std::vector<StartPoint> pixels = [] {
        const auto& columns = GamutColumns();
        std::size_t count = 0;
        for (const GamutColumn& column : columns)
            count += static_cast<std::size_t>(std::max(0, column.last - column.first + 1));
        std::vector<StartPoint> list;
        list.reserve(count);
        for (int x = 0; x < PlaneSize; ++x) {
            const GamutColumn& column = columns[x];
            if (column.first <= column.last)
                list.push_back(At(x, column.first));
            if (column.last > column.first)
                list.push_back(At(x, column.last));
        }
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = columns[x].first + 1; y < columns[x].last; ++y)
                list.push_back(At(x, y));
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
    // The squared distance to the white is convex along a column, so no
    // pixel between a column's ends lies farther out than the farther end;
    // it lies nearer by at least (1/1180)^2 in squared u'v' units, far
    // above the rounding of InCircle's extended arithmetic. A pixel outside
    // the circle therefore means an end outside it too.
    const auto& columns = GamutColumns();
    for (int x = 0; x < PlaneSize; ++x) {
        const GamutColumn& column = columns[x];
        if (column.first > column.last)
            continue;
        if (IsStartPointCandidate(At(x, column.first), white) || IsStartPointCandidate(At(x, column.last), white))
            return true;
    }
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
