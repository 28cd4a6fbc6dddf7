#include "chromaticity/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace chromamatch {

TEST(SplitMix64, MatchesThePublishedSequenceAndRepeatsForEqualSeeds)
{
    // Reference outputs of SplitMix64 for seed 0.
    SplitMix64 generator(0);
    EXPECT_EQ(generator.Next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(generator.Next(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(generator.Next(), 0x06C45D188009454Fu);

    SplitMix64 a(123456789), b(123456789), c(123456790);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t fromA = a.Below(768);
        EXPECT_EQ(fromA, b.Below(768));
        differs = differs || fromA != c.Below(768);
    }
    EXPECT_TRUE(differs) << "neighbouring seeds give the same sequence";
}

TEST(SplitMix64, BelowStaysInRange)
{
    for (std::uint32_t bound : {1u, 2u, 3u, 768u, 61585u, 0x80000001u, 0xFFFFFFFFu}) {
        SplitMix64 generator(bound);
        for (int i = 0; i < 2000; ++i)
            ASSERT_LT(generator.Below(bound), bound) << "bound " << bound;
    }
}

TEST(SplitMix64, Below768IsUniformByChiSquare)
{
    // 768 cells, 767 degrees of freedom: mean 767, standard deviation about
    // 39. The bound of 1000 is six deviations out; a draw that favours part
    // of the range by a few per cent exceeds it by far.
    constexpr int Cells = 768;
    constexpr int PerCell = 200;
    struct Stream {
        const char* name;
        std::function<std::uint32_t(int)> draw;
    };
    SplitMix64 sequence(42);
    const Stream streams[] = {
        {"one long sequence", [&](int) { return sequence.Below(Cells); }},
        {"planeX: first draw of consecutive clock seeds", [](int i) { return SplitMix64(i).Below(Cells); }},
        {"planeY: second draw of consecutive clock seeds",
            [](int i) {
                SplitMix64 g(50'000'000 + i);
                g.Below(Cells);
                return g.Below(Cells);
            }},
    };
    for (const Stream& s : streams) {
        SCOPED_TRACE(s.name);
        std::array<int, Cells> counts{};
        for (int i = 0; i < Cells * PerCell; ++i)
            ++counts.at(s.draw(i));
        double chiSquare = 0;
        for (int count : counts)
            chiSquare += double(count - PerCell) * (count - PerCell) / PerCell;
        EXPECT_LT(chiSquare, 1000.0);
        EXPECT_GT(chiSquare, 550.0) << "too even to be random";
    }
}

}  // namespace chromamatch
