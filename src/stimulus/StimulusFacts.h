#pragma once

#include <string>

namespace chromamatch {

// The disc's diameter in stimulus screen pixels: wider than a 768-row screen
// is high, so it fills the screen's height.
inline constexpr double DiscDiameterPixels = 935.0;

// What the stimulus library opened, as it reports it after start-up: the
// output it was granted, the profile as loaded, the video card's table.
struct StimulusFacts {
    std::string libraryVersion;  // "2.0.0"

    struct Output {
        enum class Kind { Closed, Screen, Preview, Headless };
        Kind kind = Kind::Closed;
        std::string screenName;  // e.g. "HDMI-1"; empty in memory
        int x = 0, y = 0, width = 0, height = 0;  // the screen's geometry, desktop pixels
        int depth = 0;  // bits a pixel of the screen
        int bitsPerChannel = 0;  // the output levels a channel reaches the screen with; 0 in memory or unknown
        bool dither = false;
        // Where bitsPerChannel comes from: the window's X visual, its surface
        // format, assumed on a platform that says nothing, or unknown.
        enum class BitsSource { None, XVisual, SurfaceFormat, Assumed, Unknown };
        BitsSource bitsSource = BitsSource::None;
    } output;

    struct Profile {
        enum class Kind { Closed, BuiltInSrgb, ShaperMatrix, LabTable, XyzTable };
        Kind kind = Kind::Closed;
        std::string description;
        std::string deviceClass;  // "display" or "output"
        std::string sha256;  // of the bytes in use; empty for the built-in profile
        bool calibrationCurves = false;  // the profile carries them (vcgt)
        double whiteX = 0, whiteY = 0;  // the media white point, CIE 1931 x, y; 0, 0 without one
        std::string created;  // the header's date, "2026-03-14T09:05:07Z"; empty without one
    } profile;

    struct VideoTable {
        enum class State { Unknown, None, Identity, ProfileCurves, Other, Unavailable };
        State state = State::Unknown;  // Unknown: the device is closed
        bool curvesInSoftware = false;  // the library applies the calibration curves
        std::string note;  // the library's line for the operator
    } videoTable;
};

}  // namespace chromamatch

namespace chromamatch {

// Where the stimulus window is now, as the window system last told the
// library.
struct StimulusWindowPlacement {
    bool window = false;  // there is a stimulus window (screen or preview)
    bool shown = false;  // it has been mapped and exposed
    std::string screenName;  // the screen that holds it; empty for none
    int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;  // that screen's geometry
    int x = 0, y = 0, width = 0, height = 0;  // the window's geometry, desktop pixels
    int moves = 0;  // how often it was put on its screen again
};

}  // namespace chromamatch
