#pragma once

#include "Types.h"
#include "vsgv8.h"

#include <array>

namespace vsgv8 {

inline constexpr int PaletteSize = VSG_PALETTE_SIZE;

// Colour spaces a colour address is read in.
inline constexpr int Cie1931Space = VSG_CS_CIE1931;  // x, y, Y in cd/m2
inline constexpr int MonitorRgbSpace = VSG_CS_MONITOR_RGB;  // monitor RGB, 0..1

struct PaletteEntry {
    std::array<double, 3> colour{};  // as given
    int space = MonitorRgbSpace;  // the space it was given in
    Rgb rgb{0, 0, 0};  // on the monitor, after clipping, full precision
    bool clipped = false;  // rgb shows another colour than the one given
};

using Palette = std::array<PaletteEntry, PaletteSize>;

// Whether (a, b, c) is a colour of the space: every value finite, and in
// CIE 1931 a luminance >= 0 with y > 0 unless the luminance is 0 (black).
bool IsColour(int space, const std::array<double, 3>& colour);

}  // namespace vsgv8
