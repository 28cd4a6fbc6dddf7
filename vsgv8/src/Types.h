#pragma once

#include <functional>

namespace vsgv8 {

// The library's vocabulary, below every other file of it: a colour on its
// way from the caller to the monitor.

struct Rgb {
    double r, g, b;  // monitor RGB, each 0..1
};

struct XyzColour {
    double X, Y, Z;
};

struct Conversion {
    Rgb rgb;
    bool clipped;  // the monitor cannot show the colour: rgb shows another
};

// How a palette colour's full-precision monitor RGB becomes output levels.
enum class DitherMode {
    Spatial,  // each pixel one of the two nearest levels, by a threshold tile
    Off,  // every pixel the nearest level
};

// The light the monitor gives for an RGB it receives (output levels over
// their maximum, each 0..1), in a linear colour space such as CIE XYZ, in
// which the light of a dithered patch is the mean of its pixels' light.
using LightModel = std::function<XyzColour(Rgb received)>;

}  // namespace vsgv8
