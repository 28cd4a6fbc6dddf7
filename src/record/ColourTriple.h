#pragma once

#include <cstddef>
#include <type_traits>

namespace chromamatch {

// CIE 1931 (x, y) and luminance Y in cd/m2. Handed to the stimulus library by
// address, so the layout is part of that library's binary interface.
struct ColourTriple {
    double x;
    double y;
    double luminance;
};

// Luminance of every stimulus colour, cd/m2.
inline constexpr double StimulusLuminance = 13.0;

// The stimulus monitor's white luminance, cd/m2, where no setting names
// another: the stimulus library's own default, which the stimulus adapter
// holds it to at compile time.
inline constexpr double DefaultWhiteLuminance = 80.0;

static_assert(sizeof(double) == 8);
static_assert(std::is_standard_layout_v<ColourTriple>);
static_assert(sizeof(ColourTriple) == 24);
static_assert(offsetof(ColourTriple, x) == 0);
static_assert(offsetof(ColourTriple, y) == 8);
static_assert(offsetof(ColourTriple, luminance) == 16);

}  // namespace chromamatch
