#pragma once

#include <string>

namespace chromamatch {

// What the stimulus device is opened with: the program's settings, passed to
// the stimulus library as its configuration.
struct StimulusConfiguration {
    enum class Output { Window, Headless, None };
    enum class Dither { Spatial, Off };

    Output output = Output::Window;
    // The window's screen: its index in the screen list or its name; empty:
    // the first screen that is not the control screen.
    std::string screen;
    std::string profilePath;  // the monitor's ICC profile; empty: built-in sRGB
    double whiteLuminance = 80;  // cd/m2 of the monitor's white
    Dither dither = Dither::Spatial;
};

}  // namespace chromamatch
