#include "OutputBits.h"

#include <algorithm>
#include <bit>

namespace vsgv8 {

OutputBits BitsOfSurface(const SurfaceFacts& surface)
{
    switch (surface.system) {
    case WindowSystem::X11: {
        if (!surface.visual)
            return {0, BitsSource::Unknown};
        // A channel holds as many levels as its mask has bits, and the colour
        // map passes on bits_per_rgb_value of them; the narrowest channel
        // bounds them all (a 5-6-5 visual is 5).
        const XVisual& visual = *surface.visual;
        const int masks =
            std::min({std::popcount(visual.redMask), std::popcount(visual.greenMask), std::popcount(visual.blueMask)});
        const int bits = std::min(masks, static_cast<int>(visual.bitsPerRgbValue));
        return bits > 0 ? OutputBits{bits, BitsSource::XVisual} : OutputBits{0, BitsSource::Unknown};
    }
    case WindowSystem::Wayland:
        // A raster window's shared-memory buffers are ARGB8888 in Qt 6.4,
        // and the surface format echoes what was asked for, not what the
        // compositor drives: only 8 is believed, never more.
        if (surface.redBufferSize == 8 && surface.greenBufferSize == 8 && surface.blueBufferSize == 8)
            return {8, BitsSource::SurfaceFormat};
        return {0, BitsSource::Unknown};
    case WindowSystem::Other:
        break;
    }
    // The offscreen and framebuffer platforms keep raster windows in 32-bit
    // RGB images, 8 bits a channel, and say nothing of a surface format.
    return {8, BitsSource::Assumed};
}

}  // namespace vsgv8
