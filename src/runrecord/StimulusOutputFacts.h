#pragma once

#include "runrecord/EdidIdentity.h"

#include <optional>
#include <string>

namespace chromamatch {

// Where the stimulus is shown in this run, as the stimulus library granted it.
struct StimulusOutputFacts {
    // "screen": a full-screen window on a screen of its own; "preview": the
    // small preview on the control screen, for want of a second screen;
    // "headless": in memory only; "unknown": the library was not open.
    std::string kind = "unknown";
    std::string screenName;  // the output's name, e.g. "HDMI-1"
    int x = 0, y = 0, width = 0, height = 0;  // the screen's geometry, desktop pixels
    int depth = 0;  // bits a pixel of the screen
    // The output levels a channel reaches the screen with, as the window
    // system tells them; 0 where it would not say.
    int bitsPerChannel = 0;
    std::optional<EdidIdentity> monitor;  // from the server's EDID, where it has one
    // Where bitsPerChannel comes from: "x_visual", "surface_format",
    // "assumed" (a platform that says nothing) or "unknown".
    std::string bitsSource;
};

}  // namespace chromamatch
