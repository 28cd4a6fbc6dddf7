#pragma once

#include "Dither.h"
#include "vsgv8.h"

#include <optional>
#include <string>

namespace vsgv8 {

enum class OutputKind { Window, Headless, None };

// The device's configuration, read from the environment the way a device
// driver reads its own: the program passes none.
struct Settings {
    OutputKind output = OutputKind::Window;
    std::string screen;  // empty: the first screen that is not the control screen
    std::string profilePath;  // empty: built-in sRGB
    double whiteLuminance = VSGX_DEFAULT_WHITE_LUMINANCE;  // cd/m2 of the monitor's white
    DitherMode dither = DitherMode::Spatial;
};

inline constexpr const char* OutputVariable = "CHROMAMATCH_STIMULUS_OUTPUT";
inline constexpr const char* ScreenVariable = "CHROMAMATCH_STIMULUS_SCREEN";
inline constexpr const char* ProfileVariable = "CHROMAMATCH_STIMULUS_PROFILE";
inline constexpr const char* WhiteVariable = "CHROMAMATCH_STIMULUS_WHITE";
inline constexpr const char* DitherVariable = "CHROMAMATCH_STIMULUS_DITHER";

// A variable set to the empty string counts as unset. On an invalid value,
// returns nothing and names the variable and the value in `error`.
std::optional<Settings> ReadSettings(std::string& error);

}  // namespace vsgv8
