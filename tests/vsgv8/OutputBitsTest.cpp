// The levels a channel of the stimulus window reaches its screen with, from
// what the window system says of the window.
#include "OutputBits.h"

#include <gtest/gtest.h>

namespace vsgv8 {

namespace {

SurfaceFacts X11(std::optional<XVisual> visual)
{
    SurfaceFacts facts;
    facts.system = WindowSystem::X11;
    facts.visual = visual;
    return facts;
}

SurfaceFacts WithFormat(WindowSystem system, int red, int green, int blue)
{
    SurfaceFacts facts;
    facts.system = system;
    facts.redBufferSize = red;
    facts.greenBufferSize = green;
    facts.blueBufferSize = blue;
    return facts;
}

}  // namespace

TEST(BitsOfSurface, TakesTheFigureFromTheOutputAndNeverClaimsTenBitsItCannotShow)
{
    struct Case {
        const char* name;
        SurfaceFacts surface;
        int bits;
        BitsSource source;
    };
    const Case cases[] = {
        {"X visual of depth 24", X11(XVisual{8, 0xff0000, 0x00ff00, 0x0000ff}), 8, BitsSource::XVisual},
        {"X visual of depth 30", X11(XVisual{10, 0x3ff00000, 0x000ffc00, 0x000003ff}), 10, BitsSource::XVisual},
        // A depth-30 screen's window that was given a visual of depth 24.
        {"X visual of depth 24 on a 30-bit screen", X11(XVisual{8, 0xff0000, 0x00ff00, 0x0000ff}), 8,
            BitsSource::XVisual},
        {"X visual 5-6-5: the narrowest channel", X11(XVisual{6, 0xf800, 0x07e0, 0x001f}), 5, BitsSource::XVisual},
        {"X colour map narrower than the masks", X11(XVisual{8, 0x3ff00000, 0x000ffc00, 0x000003ff}), 8,
            BitsSource::XVisual},
        {"X server did not answer", X11(std::nullopt), 0, BitsSource::Unknown},
        {"X visual without masks", X11(XVisual{8, 0, 0, 0}), 0, BitsSource::Unknown},
        {"Wayland surface format of 8", WithFormat(WindowSystem::Wayland, 8, 8, 8), 8, BitsSource::SurfaceFormat},
        {"Wayland surface format unset", WithFormat(WindowSystem::Wayland, -1, -1, -1), 0, BitsSource::Unknown},
        // The format echoes a request: ARGB8888 buffers hold 8 whatever it says.
        {"Wayland surface format of 10", WithFormat(WindowSystem::Wayland, 10, 10, 10), 0, BitsSource::Unknown},
        {"offscreen, a format of 10 asked for", WithFormat(WindowSystem::Other, 10, 10, 10), 8, BitsSource::Assumed},
        {"offscreen, no format", WithFormat(WindowSystem::Other, -1, -1, -1), 8, BitsSource::Assumed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutputBits bits = BitsOfSurface(c.surface);
        EXPECT_EQ(bits.bitsPerChannel, c.bits);
        EXPECT_EQ(bits.source, c.source);
    }
}

}  // namespace vsgv8
