// The dither mixing a channel's two levels by the light they give: on a cell
// of levels where the light is not linear in the levels, the tile's mean
// light, summed over the levels its pixels really show, is the colour's.
#include "Dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vsgv8 {

namespace {

constexpr int Cells = DitherTileSide * DitherTileSide;

// Light models of received RGB (each 0..1) with what a tetrahedrally
// interpolated table and a bent curve do inside a level's cell.
XyzColour Linear(Rgb c) { return {0.4 * c.r + 0.35 * c.g + 0.2 * c.b, 0.2 * c.r + 0.7 * c.g + 0.1 * c.b, c.b}; }

// A table's tetrahedra: the light depends on which channel is largest,
// with a crease on the diagonal r = g that crosses the cell.
XyzColour Creased(Rgb c)
{
    const XyzColour base = Linear(c);
    const double crease = 0.2 * std::abs(c.r - c.g);
    return {base.X + crease, base.Y + 0.5 * crease, base.Z};
}

// A curve that bends within one 8-bit level: green's light takes three times
// its slope halfway through level 100.
XyzColour Bent(Rgb c)
{
    const double knee = 100.5 / 255;
    const double g = c.g < knee ? c.g : knee + 3 * (c.g - knee);
    return Linear(Rgb{c.r, g, c.b});
}

struct Mean {
    XyzColour light{};
    bool inCell = true;  // every pixel shows low or low + 1
};

// The tile's mean light over its pixels' levels, as a photometer sums it.
Mean TileLight(const ScreenTile& tile, PixelFormat format, const LightModel& light, const std::array<int, 3>& low)
{
    const double max = MaxLevel(format);
    Mean mean;
    for (int row = 0; row < DitherTileSide; ++row)
        for (int column = 0; column < DitherTileSide; ++column) {
            const std::uint32_t pixel = tile.At(column, row);
            std::array<int, 3> level{};
            for (int c = 0; c < 3; ++c) {
                level[static_cast<std::size_t>(c)] = LevelOf(pixel, format, c);
                const int step = level[static_cast<std::size_t>(c)] - low[static_cast<std::size_t>(c)];
                mean.inCell = mean.inCell && (step == 0 || step == 1);
            }
            const XyzColour x = light(Rgb{level[0] / max, level[1] / max, level[2] / max});
            mean.light.X += x.X / Cells;
            mean.light.Y += x.Y / Cells;
            mean.light.Z += x.Z / Cells;
        }
    return mean;
}

double Miss(XyzColour a, XyzColour b)
{
    return std::max({std::abs(a.X - b.X), std::abs(a.Y - b.Y), std::abs(a.Z - b.Z)});
}

}  // namespace

TEST(DitherByLight, TheTilesMeanLightIsTheColoursLightWhereLevelsDoNotMixLinearly)
{
    struct Case {
        const char* name;
        LightModel light;
        PixelFormat format;
        std::array<double, 3> levels;  // what the monitor is to receive, in levels
        bool codeMixMisses;  // mixing by level value alone misses the light
    };
    const Case cases[] = {
        {"a crease across the cell", Creased, PixelFormat::Rgb8, {100.3, 100.6, 40.5}, true},
        {"a curve bent within the level", Bent, PixelFormat::Rgb8, {20.2, 100.7, 200.9}, true},
        {"a crease at 10 bits", Creased, PixelFormat::Rgb10, {600.25, 600.5, 12.75}, true},
        {"red at the top level, which has no level above", Bent, PixelFormat::Rgb8, {255, 100.7, 30.3}, true},
        {"light linear in the levels: the level mix is already right", Linear, PixelFormat::Bgr10, {300.3, 700.9, 12.1},
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double max = MaxLevel(c.format);
        const Rgb rgb{c.levels[0] / max, c.levels[1] / max, c.levels[2] / max};
        std::array<int, 3> low{};
        for (std::size_t k = 0; k < 3; ++k)
            low[k] = std::min(static_cast<int>(std::floor(c.levels[k])), static_cast<int>(max));
        const XyzColour wanted = c.light(rgb);
        // One count of the tile moves the mean by a 4,096th of a level's
        // light: for these models, at most 3 / 4,096 / levels.
        const double countStep = 3.0 / Cells / max;

        const ScreenTile byLight(rgb, DitherMode::Spatial, c.format, &c.light);
        const Mean mean = TileLight(byLight, c.format, c.light, low);
        EXPECT_TRUE(mean.inCell);
        EXPECT_LE(Miss(mean.light, wanted), 2 * countStep);

        const ScreenTile byLevel(rgb, DitherMode::Spatial, c.format);
        const double levelMiss = Miss(TileLight(byLevel, c.format, c.light, low).light, wanted);
        if (c.codeMixMisses)
            EXPECT_GT(levelMiss, 10 * countStep) << "the fixture does not show the fault";
        else
            EXPECT_LE(levelMiss, 2 * countStep);
    }
}

}  // namespace vsgv8
