#pragma once

#include "CalibrationCurves.h"
#include "Dither.h"
#include "Types.h"

#include <array>
#include <functional>
#include <memory>

namespace vsgv8 {

// The display's lookup table: the monitor RGB each palette index shows, at
// full precision, as vsgPaletteWrite last loaded it, through the calibration
// curves the monitor must receive it through when the video card does not
// apply them. Output levels are made from it only when pixels are produced,
// as tiles of output pixels per index and pixel format, each made on first
// use after its colour changed: so the dither picks between the levels the
// monitor really receives.
class LookupTable {
public:
    static constexpr int Size = 256;

    // `forwardLight`: the profile's light of a drive RGB, when the dither is
    // to mix levels by light (see ScreenTile); the light of a level the
    // monitor receives is that of the drive the curves turn into it.
    explicit LookupTable(
        DitherMode mode, CalibrationCurves curves = {}, std::function<XyzColour(Rgb drive)> forwardLight = {});

    DitherMode Mode() const { return mode_; }
    // What the monitor receives for entry `index`, 0..1 a channel.
    Rgb Colour(int index) const { return colours_[static_cast<std::size_t>(index)]; }

    // Loads a palette colour into entry `index`; returns whether it changed.
    bool Load(int index, Rgb rgb);

    // Entry `index` as output pixels of `format`.
    const ScreenTile& Tile(int index, PixelFormat format) const;

private:
    DitherMode mode_;
    CalibrationCurves curves_;
    LightModel light_;  // of the received RGB; empty: mix by level value
    std::array<Rgb, Size> loaded_{};  // as the palette gave them
    std::array<Rgb, Size> colours_{};  // through the curves
    // Made lazily: a pixel query or a repaint reads a table it cannot change.
    mutable std::array<std::array<std::unique_ptr<ScreenTile>, PixelFormatCount>, Size> tiles_;
};

}  // namespace vsgv8
