#include "chromaticity/StartPoint.h"

#include "chromaticity/Plane.h"
#include "chromaticity/Random.h"
#include "chromaticity/StartPointCandidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace chromamatch {

namespace {

constexpr int MillisecondsPerDay = 86'400'000;
const ReferenceWhite StartUpWhite{0.24, 0.46, 0.01};

// Readings from a script, then advancing by `step` from the last one.
class ScriptedClock {
public:
    ScriptedClock(std::vector<int> script, int step) : script_(std::move(script)), step_(step) {}
    int operator()()
    {
        const int reading = readings < static_cast<long>(script_.size())
            ? script_[readings]
            : ((script_.back() + step_ * (readings - static_cast<long>(script_.size()) + 1)) % MillisecondsPerDay);
        ++readings;
        return reading;
    }
    long readings = 0;

private:
    std::vector<int> script_;
    long step_;
};

std::pair<int, int> PairFor(int reading)
{
    SplitMix64 generator(static_cast<std::uint32_t>(reading));
    const int x = static_cast<int>(generator.Below(PlaneSize));
    const int y = static_cast<int>(generator.Below(PlaneSize));
    return {x, y};
}

bool Qualifies(int x, int y, const ReferenceWhite& white)
{
    const UvChromaticity uv = PlaneToChromaticity(x, y);
    return InGamut(x, y) && !InCircle(uv.u, uv.v, white.whiteU, white.whiteV, white.radius);
}

std::set<std::pair<int, int>> BruteForceCandidates(const ReferenceWhite& white)
{
    std::set<std::pair<int, int>> found;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (Qualifies(x, y, white))
                found.insert({x, y});
    return found;
}

// Largest squared distance from the white to a gamut pixel, formed as
// InCircle forms it: R * R above this leaves no candidate.
double FarthestSquared(const ReferenceWhite& white)
{
    double farthest = 0;
    for (int x = 0; x < PlaneSize; ++x)
        for (int y = 0; y < PlaneSize; ++y)
            if (InGamut(x, y)) {
                const UvChromaticity uv = PlaneToChromaticity(x, y);
                const double du = uv.u - white.whiteU;
                const double dv = uv.v - white.whiteV;
                farthest = std::max(farthest, du * du + dv * dv);
            }
    return farthest;
}

int FirstReadingFrom(int reading, bool qualifying, const ReferenceWhite& white)
{
    while (true) {
        const auto [x, y] = PairFor(reading);
        if (Qualifies(x, y, white) == qualifying)
            return reading;
        ++reading;
    }
}

}  // namespace

TEST(DrawStartPoint, StartUpWhiteGivesGamutPointsOutsideTheCircle)
{
    for (int start : {0, 1000, 43'200'000, MillisecondsPerDay - 5}) {
        ScriptedClock clock({start}, 1);
        for (int draw = 0; draw < 500; ++draw) {
            const std::optional<StartPoint> p = DrawStartPoint(StartUpWhite, std::ref(clock));
            ASSERT_TRUE(p.has_value());
            SCOPED_TRACE(::testing::Message() << "(" << p->planeX << ", " << p->planeY << ")");
            EXPECT_TRUE(p->planeX >= 143 && p->planeX <= 494);
            EXPECT_TRUE(p->planeY >= 379 && p->planeY <= 659);
            EXPECT_TRUE(InGamut(p->planeX, p->planeY));
            EXPECT_GE(std::hypot(p->u - 0.24, p->v - 0.46), 0.01);
            EXPECT_EQ(p->u, p->planeX / 1180.0);
            EXPECT_EQ(p->v, p->planeY / 1180.0);
        }
    }
}

TEST(DrawStartPoint, ReturnsThePairOfTheFirstQualifyingReading)
{
    // x is drawn before y from a generator seeded with the reading itself;
    // two draws from the same reading give the same point.
    for (int start : {0, 777, 9 * 3'600'000 + 5 * 60'000 + 7'999, MillisecondsPerDay - 3}) {
        SCOPED_TRACE(start);
        int expected = start;
        while (!Qualifies(PairFor(expected).first, PairFor(expected).second, StartUpWhite))
            expected = (expected + 1) % MillisecondsPerDay;
        ScriptedClock first({start}, 1), second({start}, 1);
        const std::optional<StartPoint> a = DrawStartPoint(StartUpWhite, std::ref(first));
        const std::optional<StartPoint> b = DrawStartPoint(StartUpWhite, std::ref(second));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(std::make_pair(a->planeX, a->planeY), PairFor(expected));
        EXPECT_EQ(std::make_pair(b->planeX, b->planeY), PairFor(expected));
        EXPECT_EQ(first.readings, (expected - start + MillisecondsPerDay) % MillisecondsPerDay + 1);
    }
}

TEST(DrawStartPoint, FailedAttemptRepeatsUntilTheReadingChanges)
{
    const int failing = FirstReadingFrom(5000, false, StartUpWhite);
    const int qualifying = FirstReadingFrom(failing + 1, true, StartUpWhite);
    ScriptedClock clock({failing, failing, failing, qualifying, failing}, 0);
    const std::optional<StartPoint> p = DrawStartPoint(StartUpWhite, std::ref(clock));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(std::make_pair(p->planeX, p->planeY), PairFor(qualifying));
    EXPECT_EQ(clock.readings, 4);
}

TEST(DrawStartPoint, CoveredGamutGivesNoPoint)
{
    ScriptedClock clock({1234}, 1);
    EXPECT_FALSE(DrawStartPoint({0.24, 0.46, 0.2}, std::ref(clock)).has_value());
    EXPECT_FALSE(DrawStartPoint({0.24, 0.46, -0.2}, std::ref(clock)).has_value());
    EXPECT_TRUE(DrawStartPoint({0.24, 0.46, 0.18}, std::ref(clock)).has_value());
}

TEST(StartPointCandidates, ExhaustiveCheckAgreesWithBruteForceAtTheThreshold)
{
    const ReferenceWhite whites[] = {
        StartUpWhite, {0.30, 0.45, 0.0},  // inside the gamut, off centre
        {0.1, 0.6, 0.0},  // near a corner
        {-0.2, 0.9, 0.0},  // outside the plane
    };
    for (const ReferenceWhite& centre : whites) {
        const double threshold = std::sqrt(FarthestSquared(centre));
        std::vector<double> radii{threshold};
        double below = threshold, above = threshold;
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1.0);
            radii.push_back(below);
            radii.push_back(above);
        }
        bool sawEmpty = false, sawSome = false;
        for (double radius : radii) {
            const ReferenceWhite white{centre.whiteU, centre.whiteV, radius};
            SCOPED_TRACE(::testing::Message()
                << "white (" << white.whiteU << ", " << white.whiteV << ") R " << std::hexfloat << radius);
            const std::set<std::pair<int, int>> brute = BruteForceCandidates(white);
            EXPECT_EQ(AnyStartPointCandidate(white), !brute.empty());
            std::set<std::pair<int, int>> listed;
            for (const StartPoint& p : StartPointCandidates(white))
                listed.insert({p.planeX, p.planeY});
            EXPECT_EQ(listed, brute);
            ScriptedClock clock({0}, 1);
            EXPECT_EQ(DrawStartPoint(white, std::ref(clock)).has_value(), !brute.empty());
            (brute.empty() ? sawEmpty : sawSome) = true;
        }
        EXPECT_TRUE(sawEmpty && sawSome) << "radii do not straddle the threshold";
    }
}

TEST(StartPointCandidates, GamutPixelsAreExactlyTheGamut)
{
    std::set<std::pair<int, int>> listed;
    for (const StartPoint& p : GamutPixels())
        listed.insert({p.planeX, p.planeY});
    EXPECT_EQ(listed.size(), GamutPixels().size()) << "a pixel is listed twice";
    EXPECT_EQ(listed, BruteForceCandidates({0, 0, 0}));
    EXPECT_EQ(listed.size(), 61585u);

    // The columns' runs, found from the edges, against the pixel-by-pixel test.
    for (int x = 0; x < PlaneSize; ++x) {
        const GamutColumn column = GamutColumns()[x];
        for (int y = 0; y < PlaneSize; ++y)
            ASSERT_EQ(InGamut(x, y), y >= column.first && y <= column.last ? 1 : 0) << "(" << x << ", " << y << ")";
    }
}

TEST(DrawStartPoint, FewCandidatesEndAfterAboutASecondOfReadings)
{
    // A circle about the start-up white that leaves a handful of pixels in
    // the gamut's far corner: clock-seeded attempts would take minutes.
    std::vector<double> distances;
    for (const StartPoint& p : GamutPixels()) {
        const UvChromaticity uv = PlaneToChromaticity(p.planeX, p.planeY);
        distances.push_back(std::hypot(uv.u - 0.24, uv.v - 0.46));
    }
    std::sort(distances.rbegin(), distances.rend());
    const ReferenceWhite white{0.24, 0.46, (distances[3] + distances[4]) / 2};
    const std::set<std::pair<int, int>> candidates = BruteForceCandidates(white);
    ASSERT_GE(candidates.size(), 1u);
    ASSERT_LE(candidates.size(), 5u);

    struct Case {
        const char* name;
        std::vector<int> script;
        int step;
        long maxReadings;
    };
    const Case cases[] = {
        {"clock advancing 1 ms", {5000}, 1, 1002},
        {"across midnight", {MillisecondsPerDay - 500}, 1, 1002},
        {"clock advancing 7 ms", {40'000'000}, 7, 145},
        {"clock that never advances", {FirstReadingFrom(3000, false, white)}, 0, 1L << 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClock clock(c.script, c.step);
        const std::optional<StartPoint> p = DrawStartPoint(white, std::ref(clock));
        ASSERT_TRUE(p.has_value());
        EXPECT_TRUE(candidates.count({p->planeX, p->planeY})) << "(" << p->planeX << ", " << p->planeY << ")";
        EXPECT_LE(clock.readings, c.maxReadings);
        if (c.step > 0) {
            EXPECT_GE(clock.readings, 1000 / c.step) << "gave up on the clock-seeded attempts too early";
        }
    }
}

TEST(DrawStartPoint, FewCandidatesAreAllReachable)
{
    // After the attempts the draw is uniform over the candidates: every one
    // of them turns up over a few hundred draws.
    const ReferenceWhite white{0.24, 0.46, 0.0};
    std::vector<std::pair<double, StartPoint>> byDistance;
    for (const StartPoint& p : GamutPixels()) {
        const UvChromaticity uv = PlaneToChromaticity(p.planeX, p.planeY);
        byDistance.push_back({std::hypot(uv.u - 0.24, uv.v - 0.46), p});
    }
    std::sort(byDistance.begin(), byDistance.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const ReferenceWhite fewLeft{white.whiteU, white.whiteV, (byDistance[2].first + byDistance[3].first) / 2};
    const std::set<std::pair<int, int>> candidates = BruteForceCandidates(fewLeft);
    ASSERT_EQ(candidates.size(), 3u);

    std::set<std::pair<int, int>> seen;
    ScriptedClock clock({60'000}, 1);
    for (int draw = 0; draw < 200; ++draw) {
        const std::optional<StartPoint> p = DrawStartPoint(fewLeft, std::ref(clock));
        ASSERT_TRUE(p.has_value());
        seen.insert({p->planeX, p->planeY});
    }
    EXPECT_EQ(seen, candidates);
}

}  // namespace chromamatch
