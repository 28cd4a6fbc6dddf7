#pragma once

#include "runrecord/WindowPlacementFacts.h"

#include <QRect>
#include <QString>

#include <optional>
#include <string>

namespace chromamatch {

// Where a window is, as the window system last told it.
struct WindowSite {
    std::string screenName;  // the screen that holds it; empty for none
    QRect screenGeometry;
    QRect geometry;
};

// The windows after mapping: the control window on the control (primary)
// screen, and the stimulus window, where there is one, on the screen the
// stimulus library chose for it.
struct PlacementInput {
    std::string controlScreen;
    WindowSite control;
    std::optional<WindowSite> stimulus;  // none in memory
    std::string stimulusScreen;
    // The preview on the control screen: in its corner, not full screen.
    bool preview = false;
    int stimulusMoves = 0;  // times the stimulus window was put back already
};

struct WindowVerdict {
    std::string screenName;  // where it is
    std::string intendedScreen;  // where it was meant to be
    QRect geometry;
    bool fullScreen = false;  // its geometry is its screen's, to the pixel
    bool right = false;  // on its screen, and full screen where it is meant to be
};

// What to do next: nothing, put the stimulus window back once, or tell the
// operator that a window stays where it should not be.
enum class PlacementStep { Done, MoveStimulus, Report };

struct PlacementVerdict {
    WindowVerdict control;
    std::optional<WindowVerdict> stimulus;
    PlacementStep step = PlacementStep::Done;
};

PlacementVerdict JudgePlacement(const PlacementInput& input);

// The operator's dark red line for a verdict to report; empty otherwise.
QString PlacementMessage(const PlacementVerdict& verdict);

// The verdict in the run record's words.
WindowPlacementFacts RecordedPlacement(const PlacementVerdict& verdict, int stimulusMoves);

}  // namespace chromamatch
