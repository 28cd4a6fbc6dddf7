#pragma once

#include "Types.h"
#include "vsgv8.h"

#include <string>

namespace vsgv8 {

enum class OutputKind { Window, Headless, None };

// The device's configuration as the caller last gave it (vsgxConfigure),
// checked; vsgInit opens the device with it.
struct Configuration {
    OutputKind output = OutputKind::Window;
    std::string screen;  // empty: the first screen that is not the control screen
    std::string profilePath;  // empty: built-in sRGB
    double whiteLuminance = VSGX_DEFAULT_WHITE_LUMINANCE;  // cd/m2 of the monitor's white
    DitherMode dither = DitherMode::Spatial;
};

}  // namespace vsgv8
