#pragma once

#include "ColourConversion.h"
#include "Dither.h"

#include <array>
#include <memory>

namespace vsgv8 {

// The display's lookup table: the monitor RGB each palette index shows, at
// full precision, as vsgPaletteWrite last loaded it. Output levels are made
// from it only when pixels are produced, as tiles of output pixels per index
// and pixel format, each made on first use after its colour changed.
class LookupTable {
public:
    static constexpr int Size = 256;

    explicit LookupTable(DitherMode mode);

    DitherMode Mode() const { return mode_; }
    Rgb Colour(int index) const { return colours_[static_cast<std::size_t>(index)]; }

    // Loads a colour into entry `index`; returns whether it changed.
    bool Load(int index, Rgb rgb);

    // Entry `index` as output pixels of `format`.
    const ScreenTile& Tile(int index, PixelFormat format) const;

private:
    DitherMode mode_;
    std::array<Rgb, Size> colours_{};
    // Made lazily: a pixel query or a repaint reads a table it cannot change.
    mutable std::array<std::array<std::unique_ptr<ScreenTile>, PixelFormatCount>, Size> tiles_;
};

}  // namespace vsgv8
