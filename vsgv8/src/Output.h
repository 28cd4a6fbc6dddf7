#pragma once

#include "LookupTable.h"
#include "OutputBits.h"
#include "Page.h"
#include "VideoLookupTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vsgv8 {

// Where the output shows the stimulus, as granted when it was opened.
struct OutputFacts {
    enum class Kind { Screen, Preview, Headless };
    Kind kind = Kind::Headless;
    std::string screenName;  // the screen's name, e.g. "HDMI-1"
    int x = 0, y = 0, width = 0, height = 0;  // the screen's geometry, desktop pixels
    int depth = 0;  // bits a pixel of the screen
    // The output levels a channel reaches the screen with, as the window
    // system tells them (BitsOfSurface); 0 in memory, where no screen is
    // driven, and where the window system would not say.
    int bitsPerChannel = 0;
    BitsSource bitsSource = BitsSource::None;
};

// Where the stimulus window is now, as the window system last told it.
struct WindowPlacement {
    bool window = false;  // there is a stimulus window (not in memory)
    bool shown = false;  // it has been mapped and exposed
    std::string screenName;  // the screen that holds it; empty for none
    int screenX = 0, screenY = 0, screenWidth = 0, screenHeight = 0;  // that screen's geometry
    int x = 0, y = 0, width = 0, height = 0;  // the window's geometry, desktop pixels
    int moves = 0;  // how often it was put on its screen again
};

// Where the display page goes.
class Output {
public:
    virtual ~Output() = default;
    // The display page or the lookup table changed, within `dirty` of the
    // page. Both stay valid, and are the ones to show, until the next call or
    // the output's end.
    virtual void Changed(const Page& page, const LookupTable& lookup, const PixelRect& dirty) = 0;
    // The caller has finished a picture: show the changes now if a frame is
    // due.
    virtual void Present() = 0;
    // Frames painted and flushed to a screen.
    virtual std::int64_t FramesShown() const = 0;
    virtual bool Windowed() const = 0;
    // The video lookup table between the output and the monitor, read now.
    virtual VideoTableReading ReadVideoTable() const = 0;
    virtual OutputFacts Facts() const = 0;
    virtual WindowPlacement Placement() const { return {}; }
    // Puts the window where it was put when opened, once more.
    virtual void PlaceAgain() {}
};

// Keeps the display page in memory only: the device's own state is what it
// shows, read by the PNG writer and the pixel query.
std::unique_ptr<Output> MakeHeadlessOutput();

}  // namespace vsgv8
