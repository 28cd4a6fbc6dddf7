#pragma once

#include <cstdint>
#include <optional>

namespace vsgv8 {

// Where the figure of the output levels comes from.
enum class BitsSource {
    None,  // in memory: no screen is driven
    XVisual,  // the X visual of the stimulus window
    SurfaceFormat,  // the buffer sizes of the window's surface format
    Assumed,  // a platform that says nothing: its raster windows are 8 bits a channel
    Unknown,  // the window system would not say
};

// The window system a window is shown through.
enum class WindowSystem { X11, Wayland, Other };

// An X visual as the server describes it (xcb_visualtype_t).
struct XVisual {
    std::uint8_t bitsPerRgbValue = 0;  // significant bits of each colour map entry
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// What is known of a mapped window's surface. A buffer size is -1 where the
// toolkit does not say.
struct SurfaceFacts {
    WindowSystem system = WindowSystem::Other;
    std::optional<XVisual> visual;  // X11 only, when the server answered
    int redBufferSize = -1, greenBufferSize = -1, blueBufferSize = -1;
};

struct OutputBits {
    int bitsPerChannel = 0;  // 0: unknown
    BitsSource source = BitsSource::Unknown;
};

// The levels a channel of the window reaches the screen with, asked of the
// output and never inferred from the screen's depth alone (a native Wayland
// screen reports 32 bits a pixel for 8-bit ARGB buffers).
OutputBits BitsOfSurface(const SurfaceFacts& surface);

}  // namespace vsgv8
