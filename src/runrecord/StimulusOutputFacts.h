#pragma once

#include "runrecord/EdidIdentity.h"

#include <optional>
#include <string>

namespace chromamatch {

// Where the stimulus is shown in this run.
struct StimulusOutputFacts {
    // "screen": a full-screen window on a screen of its own; "preview": the
    // small preview on the control screen, for want of a second screen;
    // "headless": in memory only; "unknown": no stimulus window was found.
    std::string kind = "unknown";
    std::string screenName;  // the output's name, e.g. "HDMI-1"
    int x = 0, y = 0, width = 0, height = 0;  // the screen's geometry, desktop pixels
    int depth = 0;  // bits a pixel of the screen
    int bitsPerChannel = 0;  // the output levels in use: 10 on a 30-bit screen, else 8
    std::optional<EdidIdentity> monitor;  // from the server's EDID, where it has one
};

// The facts of the stimulus library's window (its QWindow of object name
// "vsgv8StimulusWindow") after the device was opened. The library draws 10
// bits a channel on a screen of 30 bits a pixel and more, else 8.
// headless: the settings chose the output in memory.
StimulusOutputFacts FindStimulusOutput(bool headless);

}  // namespace chromamatch
