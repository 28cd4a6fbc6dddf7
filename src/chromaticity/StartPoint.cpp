#include "chromaticity/StartPoint.h"

#include "chromaticity/Plane.h"
#include "chromaticity/Random.h"
#include "chromaticity/StartPointCandidates.h"

namespace chromamatch {

namespace {

constexpr int MillisecondsPerDay = 86'400'000;

// Clock-seeded attempts run for this long. A white that leaves only a few
// candidates would otherwise keep the window frozen for minutes, one clock
// reading per failed attempt.
constexpr int AttemptMilliseconds = 1000;

// A clock that never advances repeats one failing pair for ever. This many
// attempts take over a second on a real clock at any plausible speed, so the
// bound only ends draws on a clock that has stopped.
constexpr long AttemptLimit = 1L << 25;

StartPoint At(int planeX, int planeY)
{
    const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
    return {planeX, planeY, uv.u, uv.v};
}

std::uint64_t SeedFrom(int milliseconds) { return static_cast<std::uint32_t>(milliseconds); }

int MillisecondsBetween(int earlier, int later)
{
    // Readings restart at 0 at midnight UTC.
    return ((later - earlier) % MillisecondsPerDay + MillisecondsPerDay) % MillisecondsPerDay;
}

}  // namespace

std::optional<StartPoint> DrawStartPoint(const ReferenceWhite& white, const MillisecondsSinceMidnight& clock)
{
    if (!AnyStartPointCandidate(white))
        return std::nullopt;

    const int first = clock();
    int reading = first;
    for (long attempt = 1;; ++attempt) {
        SplitMix64 generator(SeedFrom(reading));
        const int planeX = static_cast<int>(generator.Below(PlaneSize));
        const int planeY = static_cast<int>(generator.Below(PlaneSize));
        if (InGamut(planeX, planeY)) {
            const StartPoint point = At(planeX, planeY);
            if (IsStartPointCandidate(point, white))
                return point;
        }

        // The same reading seeds the same failing pair: wait for a new one.
        int next = clock();
        while (next == reading && attempt < AttemptLimit) {
            ++attempt;
            next = clock();
        }
        if (attempt >= AttemptLimit || MillisecondsBetween(first, next) >= AttemptMilliseconds)
            break;
        reading = next;
    }

    // Uniform over the candidates, seeded from the clock as the attempts are.
    const std::vector<StartPoint> candidates = StartPointCandidates(white);
    SplitMix64 generator(SeedFrom(clock()));
    return candidates[generator.Below(static_cast<std::uint32_t>(candidates.size()))];
}

}  // namespace chromamatch
