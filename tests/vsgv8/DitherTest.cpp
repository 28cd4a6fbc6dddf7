// The spatial dither of the headless page: the 935-pixel disc in 8-bit
// levels whose mean is the palette's full-precision colour.
#include "BlueNoise.h"
#include "StimulusTestSupport.h"
#include "fakes/TemporaryDirectory.h"

#include "chromaticity/Plane.h"
#include "experiment/ExperimentState.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

namespace chromamatch {

using namespace stimulus_test;

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

// The colour of plane pixel (planeX, planeY) as the program sends it.
std::array<double, 3> PlaneColour(int planeX, int planeY)
{
    const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
    const XyChromaticity xy = ChromaticityToXy(uv.u, uv.v);
    return {xy.x, xy.y, StimulusLuminance};
}

// The headless page with the program's disc in palette entry 1 on entry 0.
class Dither : public HeadlessLibrary {
protected:
    void OpenWithDisc(int32_t dither)
    {
        SetDither(dither);
        Open();
        ASSERT_EQ(vsgSetDrawPage(256, 0, 0), 0);
        ASSERT_EQ(vsgSetPen1(1), 0);
        ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);
        inDisc_.assign(static_cast<std::size_t>(Width) * Height, 0);
        phaseWeight_.assign(TileSide * TileSide, 0);
        discPixels_ = 0;
        for (int row = 0; row < Height; ++row)
            for (int column = 0; column < Width; ++column)
                if (vsgxDisplayedPixel(column, row, nullptr) == 1) {
                    inDisc_[Index(column, row)] = 1;
                    phaseWeight_[Phase(column, row)] += 1;
                    ++discPixels_;
                }
    }

    // The mean over the disc of `light`(level) of each channel, from one
    // block of the tile's size inside the disc: the dither's tile repeats
    // every 64 pixels, so the disc holds each place of the tile a known
    // number of times. (The table test checks the full mean.)
    template <typename Light> std::array<double, 3> DiscMean(Light light) const
    {
        std::array<double, 3> mean{};
        for (int row = 384; row < 384 + TileSide; ++row)
            for (int column = 512; column < 512 + TileSide; ++column) {
                std::uint8_t shown[3];
                vsgxDisplayedPixel(column, row, shown);
                for (int channel = 0; channel < 3; ++channel)
                    mean[channel] += phaseWeight_[Phase(column, row)] * light(shown[channel]) / discPixels_;
            }
        return mean;
    }

    void Show(int space, const std::array<double, 3>& colour)
    {
        ASSERT_EQ(vsgSetColourSpace(space), 0);
        ASSERT_EQ(vsgPaletteWrite(colour.data(), 1, 1), 0);
    }

    static constexpr int TileSide = 64;
    static std::size_t Index(int column, int row) { return static_cast<std::size_t>(row) * Width + column; }
    static std::size_t Phase(int column, int row)
    {
        return static_cast<std::size_t>(row % TileSide * TileSide + column % TileSide);
    }
    bool InDisc(int column, int row) const { return inDisc_[Index(column, row)] != 0; }

    std::vector<char> inDisc_;
    std::vector<double> phaseWeight_;  // disc pixels at each place of the tile
    double discPixels_ = 0;
};

}  // namespace

// The tile the library holds was written at build time: it must be the one
// the method makes, each rank once.
TEST(DitherTile, TheBuiltTileIsTheVoidAndClusterTileWithEveryRankOnce)
{
    EXPECT_EQ(vsgv8::BlueNoiseRankTable, vsgv8::MakeBlueNoiseRanks());
    vsgv8::Ranks sorted = vsgv8::BlueNoiseRankTable;
    std::sort(sorted.begin(), sorted.end());
    for (int rank = 0; rank < vsgv8::BlueNoiseCells; ++rank)
        ASSERT_EQ(sorted[static_cast<std::size_t>(rank)], rank);
}

TEST_F(Dither, EveryDiscPixelIsANearestLevelAndTheDiscAndEveryBlockAverageToTheColour)
{
    OpenWithDisc(VSGX_DITHER_SPATIAL);
    const double onLevel[3] = {128 / 255.0, 3 / 255.0, 250 / 255.0};
    struct Case {
        const char* name;
        int space;
        std::array<double, 3> colour;
    };
    const Case cases[] = {
        {"start-up white at Y = 13", VSG_CS_CIE1931, PlaneColour(283, 543)},
        {"near the gamut corner of edges 1 and 4", VSG_CS_CIE1931, PlaneColour(146, 655)},
        {"near the gamut corner of edges 1 and 2", VSG_CS_CIE1931, PlaneColour(179, 432)},
        {"near the gamut corner of edges 2 and 3", VSG_CS_CIE1931, PlaneColour(322, 382)},
        {"near the gamut corner of edges 3 and 4", VSG_CS_CIE1931, PlaneColour(490, 611)},
        {"black", VSG_CS_CIE1931, {0.3127, 0.3290, 0}},
        {"the monitor white", VSG_CS_CIE1931, {0.3127, 0.3290, 80}},
        {"a little above levels", VSG_CS_MONITOR_RGB, {0.2 + 0.3 / 255, 0.5 + 0.01 / 255, 0.9 + 0.97 / 255}},
        {"exactly on levels", VSG_CS_MONITOR_RGB, {onLevel[0], onLevel[1], onLevel[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.space, c.colour);
        const std::array<double, 3> rgb = PaletteRgb(1);
        std::array<double, 3> value{};
        for (int channel = 0; channel < 3; ++channel)
            value[channel] = rgb[channel] * 255;

        // Sums of each channel's levels over the page, as summed-area
        // tables, for the means of the disc and of every 32 by 32 block.
        std::array<std::vector<double>, 4> sums;  // three channels, then the disc's pixel count
        for (auto& s : sums)
            s.assign(static_cast<std::size_t>(Width + 1) * (Height + 1), 0);
        const auto at = [](int column, int row) { return static_cast<std::size_t>(row) * (Width + 1) + column; };
        std::array<int, 3> wrongPixels{};
        std::array<int, 3> offLevel{};
        for (int row = 0; row < Height; ++row)
            for (int column = 0; column < Width; ++column) {
                std::array<double, 4> here{};
                if (InDisc(column, row)) {
                    std::uint8_t shown[3];
                    vsgxDisplayedPixel(column, row, shown);
                    for (int channel = 0; channel < 3; ++channel) {
                        here[channel] = shown[channel];
                        wrongPixels[channel] += !IsNearestLevel(shown[channel], rgb[channel], 255);
                        offLevel[channel] += shown[channel] != std::lround(value[channel]);
                    }
                    here[3] = 1;
                }
                for (int k = 0; k < 4; ++k)
                    sums[k][at(column + 1, row + 1)] = here[k] + sums[k][at(column, row + 1)] +
                        sums[k][at(column + 1, row)] - sums[k][at(column, row)];
            }
        const auto blockSum = [&](int k, int left, int top, int side) {
            return sums[k][at(left + side, top + side)] - sums[k][at(left, top + side)] -
                sums[k][at(left + side, top)] + sums[k][at(left, top)];
        };
        ASSERT_GT(sums[3][at(Width, Height)], 620000) << "the disc, cut at the top and bottom";

        for (int channel = 0; channel < 3; ++channel) {
            SCOPED_TRACE(channel);
            EXPECT_EQ(wrongPixels[channel], 0) << "pixels not on one of the two levels nearest " << value[channel];
            const double discMean = sums[channel][at(Width, Height)] / sums[3][at(Width, Height)];
            EXPECT_NEAR(discMean, value[channel], 0.01);
            EXPECT_NEAR(DiscMean([](int level) { return level; })[channel], discMean, 1e-9);
            // Every 32 by 32 block wholly inside the disc, at every offset.
            double worst = 0;
            for (int top = 0; top + 32 <= Height; ++top)
                for (int left = 0; left + 32 <= Width; ++left)
                    if (blockSum(3, left, top, 32) == 32 * 32)
                        worst = std::max(worst, std::abs(blockSum(channel, left, top, 32) / 1024 - value[channel]));
            EXPECT_LE(worst, 1.0 / 8);
            if (std::abs(value[channel] - std::lround(value[channel])) < 1e-9) {
                EXPECT_EQ(offLevel[channel], 0) << "a value on a level shows that level everywhere";
            }
        }
    }
}

TEST_F(Dither, TheThreeChannelsGoUpALevelAtDifferentPixels)
{
    // With the same fraction in each channel, a dither whose channels move
    // in lockstep lights up grey specks: at any fraction, the channels
    // must differ at least at a third of the pixels where independent
    // choices would.
    OpenWithDisc(VSGX_DITHER_SPATIAL);
    for (const double fraction : {1.0 / 16, 0.25, 0.5, 0.75, 0.9}) {
        SCOPED_TRACE(fraction);
        const double level = (100 + fraction) / 255;
        Show(VSG_CS_MONITOR_RGB, {level, level, level});
        std::array<int, 3> differing{};  // red and green, green and blue, blue and red
        int pixels = 0;
        for (int row = 200; row < 568; ++row)
            for (int column = 300; column < 724; ++column) {
                std::uint8_t shown[3];
                vsgxDisplayedPixel(column, row, shown);
                for (int pair = 0; pair < 3; ++pair)
                    differing[pair] += shown[pair] != shown[(pair + 1) % 3];
                ++pixels;
            }
        const double independent = 2 * fraction * (1 - fraction) * pixels;
        for (int pair = 0; pair < 3; ++pair)
            EXPECT_GT(differing[pair], independent / 3) << "channel pair " << pair;
    }
}

TEST_F(Dither, NeighbouringPlanePixelsShowDifferentDiscMeans)
{
    // The disc means of horizontally and vertically neighbouring in-gamut
    // plane pixels around the start-up white (283, 543). Without the dither
    // many neighbours show the same 8-bit colour, which the second case
    // confirms, so the check can see the fault.
    struct Case {
        const char* name;
        int32_t dither;
        bool allDiffer;
    };
    for (const Case& c : {Case{"spatial", VSGX_DITHER_SPATIAL, true}, Case{"off", VSGX_DITHER_OFF, false}}) {
        SCOPED_TRACE(c.name);
        vsgxClose();
        OpenWithDisc(c.dither);
        const auto discMean = [&](int planeX, int planeY) {
            Show(VSG_CS_CIE1931, PlaneColour(planeX, planeY));
            return DiscMean([](int level) { return level; });
        };
        int pairs = 0;
        int same = 0;
        // Every fourth pixel of a 30 by 30 square, with its right and upper
        // neighbour: 450 pairs.
        for (int planeY = 528; planeY < 558; ++planeY)
            for (int planeX = 268; planeX < 298; ++planeX) {
                if ((planeX + planeY) % 4 != 0)
                    continue;
                ASSERT_TRUE(InGamut(planeX, planeY));
                const std::array<double, 3> here = discMean(planeX, planeY);
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const std::array<double, 3> next = discMean(planeX + dx, planeY + dy);
                    ++pairs;
                    double difference = 0;
                    for (int channel = 0; channel < 3; ++channel)
                        difference = std::max(difference, std::abs(next[channel] - here[channel]));
                    same += difference < 1e-3;
                }
            }
        EXPECT_EQ(pairs, 450);
        if (c.allDiffer)
            EXPECT_EQ(same, 0) << "of " << pairs << " pairs";
        else
            EXPECT_GT(same, pairs / 20) << "of " << pairs << " pairs";
    }
}

TEST_F(Dither, OffShowsTheNearestLevelsByteForByte)
{
    // Without the dither the page is what it was before the dither came:
    // every pixel its palette entry's nearest 8-bit colour, in the PNG too.
    OpenWithDisc(VSGX_DITHER_OFF);
    const TemporaryDirectory directory;
    const std::string path = directory / "page.png";
    const std::array<double, 3> colours[] = {PlaneColour(283, 543), PlaneColour(400, 500), PlaneColour(146, 655)};
    for (const auto& colour : colours) {
        SCOPED_TRACE(colour[0]);
        Show(VSG_CS_CIE1931, colour);
        QImage expected(Width, Height, QImage::Format_RGB32);
        for (int row = 0; row < Height; ++row)
            for (int column = 0; column < Width; ++column)
                expected.setPixel(column, row, 0xff000000u | (InDisc(column, row) ? ScreenColour(1) : 0u));
        ASSERT_EQ(vsgxWriteDisplayedPage(path.c_str()), 0);
        const QImage written = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(written.size(), expected.size());
        int wrongRows = 0;
        for (int row = 0; row < Height; ++row)
            wrongRows += std::memcmp(written.constScanLine(row), expected.constScanLine(row), 4 * Width) != 0;
        EXPECT_EQ(wrongRows, 0);
        for (const auto& [column, row] : {std::pair{512, 384}, std::pair{100, 384}, std::pair{512, 0}})
            EXPECT_EQ(DisplayedColour(column, row), ScreenColour(1));
    }
}

TEST_F(Dither, TheDiscShowsTheRequestedChromaticityToATenthOfAPlanePixel)
{
    // Over the in-gamut plane at Y = 13 (every third column and row), each
    // colour the monitor can show: the disc's light, averaged as a
    // photometer sees it, against the requested (u', v') and luminance, by
    // an sRGB model of its own (IEC 61966-2-1). A plane pixel is 1/1180 =
    // 0.00085 of u'v'; the nearest 8-bit level misses by up to twice that.
    struct Case {
        const char* name;
        int32_t dither;
        double maxDuv;  // the largest miss allowed, or the least expected
        bool isLimit;
    };
    const Case cases[] = {{"spatial", VSGX_DITHER_SPATIAL, 0.0001, true}, {"off", VSGX_DITHER_OFF, 0.0010, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vsgxClose();
        OpenWithDisc(c.dither);
        std::array<double, 256> light{};
        for (int level = 0; level < 256; ++level) {
            const double v = level / 255.0;
            light[static_cast<std::size_t>(level)] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        const auto linear = [&light](int level) { return light[static_cast<std::size_t>(level)]; };
        double worstDuv = 0;
        double worstLuminance = 0;
        int colours = 0;
        for (int planeY = 379; planeY <= 659; planeY += 3)
            for (int planeX = 143; planeX <= 494; planeX += 3) {
                if (!InGamut(planeX, planeY))
                    continue;
                const int64_t clipped = Status().clipCount;
                Show(VSG_CS_CIE1931, PlaneColour(planeX, planeY));
                if (Status().clipCount != clipped)
                    continue;
                const std::array<double, 3> rgb = DiscMean(linear);
                const double X = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
                const double Y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
                const double Z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
                const double d = X + 15 * Y + 3 * Z;
                const UvChromaticity requested = PlaneToChromaticity(planeX, planeY);
                worstDuv = std::max(worstDuv, std::hypot(4 * X / d - requested.u, 9 * Y / d - requested.v));
                worstLuminance = std::max(worstLuminance, std::abs(Y * 80 / StimulusLuminance - 1));
                ++colours;
            }
        EXPECT_GT(colours, 3000);
        if (c.isLimit) {
            EXPECT_LT(worstDuv, c.maxDuv);
            EXPECT_LT(worstLuminance, 0.001);
        } else {
            EXPECT_GT(worstDuv, c.maxDuv) << "the nearest level misses by more: the check can see it";
        }
    }
}

}  // namespace chromamatch
