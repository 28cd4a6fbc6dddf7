/*
 * Turns a monitor RGB into a tile of packed output pixels. Each channel is scaled to the format's
 * levels and split into a lower level and a count of tile pixels that take the level above. The
 * threshold ranks decide which pixels those are. With dithering off, each channel is rounded to
 * one level; spatial dithering with a light model takes its counts from AboveCountsByLight instead
 * of the level fraction.
 */
#include "Dither.h"

#include "DitherByLight.h"

#include <algorithm>
#include <cmath>

namespace vsgv8 {

namespace {

constexpr int Side = DitherTileSide;
constexpr int Cells = Side * Side;

int Shift(int channel, PixelFormat format)
{
    // Red's shift in the packed pixel; green is always in the middle.
    const bool redHigh = format != PixelFormat::Bgr10;
    const int width = format == PixelFormat::Rgb8 ? 8 : 10;
    // Rgb8 gives red 16, green 8, blue 0; Rgb10 gives red 20, green 10, blue 0; Bgr10 swaps red
    // and blue, so blue sits at 20.
    return (channel == 1 ? 1 : (channel == 0) == redHigh ? 2 : 0) * width;
}

// 0xff alpha for 8 bits; for 10 bits, the two bits above the three 10-bit channels.
std::uint32_t Opaque(PixelFormat format) { return format == PixelFormat::Rgb8 ? 0xff000000u : 0xc0000000u; }

}  // namespace

int MaxLevel(PixelFormat format) { return format == PixelFormat::Rgb8 ? 255 : 1023; }

std::uint32_t BlackPixel(PixelFormat format) { return Opaque(format); }

int LevelOf(std::uint32_t pixel, PixelFormat format, int channel)
{
    // Masking with the maximum level keeps just one channel, since 255 and 1023 are all ones in
    // binary.
    return static_cast<int>(pixel >> Shift(channel, format)) & MaxLevel(format);
}

ScreenTile::ScreenTile(Rgb rgb, DitherMode mode, PixelFormat format, const LightModel* light)
{
    const int max = MaxLevel(format);
    // Every channel field starts at zero under the opaque bits, so the loop below can OR each
    // level in.
    pixels_.fill(Opaque(format));
    const double values[3] = {rgb.r, rgb.g, rgb.b};
    std::array<double, 3> levels{};
    std::array<int, 3> low{};
    std::array<int, 3> above{};  // pixels of the tile that take the level above
    for (std::size_t channel = 0; channel < 3; ++channel) {
        // NaN has been clipped to 0 already; the clamp keeps the levels in
        // range whatever comes.
        levels[channel] = std::clamp(values[channel], 0.0, 1.0) * max;
        const double v = levels[channel];
        if (mode == DitherMode::Off) {
            low[channel] = static_cast<int>(std::lround(v));
        } else {
            // The min keeps v == max at the top level instead of a level past it.
            low[channel] = std::min(static_cast<int>(std::floor(v)), max);
            const double fraction = v - low[channel];
            // Rounds fraction × cells to the nearest count with halves going down: 3.5 gives 3,
            // 3.6 gives 4. At the top level there is nothing above to mix in.
            above[channel] =
                low[channel] == max ? 0 : std::clamp(static_cast<int>(std::ceil(fraction * Cells - 0.5)), 0, Cells);
        }
    }
    // Only the counts are replaced; low stays as computed above, which AboveCountsByLight takes as
    // its base.
    if (mode == DitherMode::Spatial && light)
        above = AboveCountsByLight(low, max, levels, *light);
    for (int channel = 0; channel < 3; ++channel) {
        const int shift = Shift(channel, format);
        const int base = low[static_cast<std::size_t>(channel)];
        const int up = above[static_cast<std::size_t>(channel)];
        for (int row = 0; row < Side; ++row)
            for (int column = 0; column < Side; ++column) {
                // A pixel takes the level above when its rank for this channel is below the
                // channel's count.
                const int level = base + (up > 0 && DitherRank(channel, column, row) < up ? 1 : 0);
                pixels_[static_cast<std::size_t>(row * Side + column)] |= static_cast<std::uint32_t>(level) << shift;
            }
    }
}

}  // namespace vsgv8
