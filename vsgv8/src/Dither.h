#pragma once

#include "BlueNoise.h"
#include "DitherRank.h"
#include "Types.h"

#include <array>
#include <cstdint>

namespace vsgv8 {

// The pixel formats the renderer writes: 8 bits a channel, 0xffRRGGBB; or
// 10 bits a channel with the two top bits set (opaque), red in bits 20-29
// (Rgb10) or blue there (Bgr10).
enum class PixelFormat { Rgb8, Rgb10, Bgr10 };

inline constexpr int PixelFormatCount = 3;

// A palette colour as output pixels, one for each position of the threshold
// tile: output pixel (column, row) shows At(column, row). `rgb` is what the
// monitor is to receive. With `light`, the spatial dither mixes each
// channel's two levels so that the tile's mean light is rgb's light
// (AboveCountsByLight); without, in the proportion of rgb's level value.
class ScreenTile {
public:
    ScreenTile(Rgb rgb, DitherMode mode, PixelFormat format, const LightModel* light = nullptr);
    std::uint32_t At(int column, int row) const { return pixels_[static_cast<std::size_t>(Offset(column, row))]; }

    // Where output pixel (column, row) falls in the tile.
    static int Offset(int column, int row) { return TileOffset(column, row); }

private:
    std::array<std::uint32_t, DitherTileSide * DitherTileSide> pixels_;
};

// The opaque black of the format.
std::uint32_t BlackPixel(PixelFormat format);

// The levels of one channel of a pixel of the format, and their count - 1.
int LevelOf(std::uint32_t pixel, PixelFormat format, int channel);
int MaxLevel(PixelFormat format);

}  // namespace vsgv8
