#pragma once

#include <optional>
#include <string>

namespace chromamatch {

// Where a window of the run was found after mapping.
struct PlacedWindowFacts {
    std::string screen;  // the screen that holds it; empty for none
    std::string intendedScreen;  // where it was meant to be
    int x = 0, y = 0, width = 0, height = 0;  // its geometry, desktop pixels
    bool fullScreen = false;  // its geometry is its screen's
    bool asMeant = false;  // on its screen, full screen where it is meant to be
};

// The control window and the stimulus window (none in memory) after
// mapping, and after the one move of a stimulus window found elsewhere.
struct WindowPlacementFacts {
    PlacedWindowFacts control;
    std::optional<PlacedWindowFacts> stimulus;
    int stimulusMoves = 0;
};

}  // namespace chromamatch
