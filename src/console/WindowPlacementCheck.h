#pragma once

#include "console/WindowPlacement.h"
#include "stimulus/StimulusFacts.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class QWidget;

namespace chromamatch {

// Checks, once both windows are mapped and exposed, where the control window
// and the stimulus window are (JudgePlacement); puts a stimulus window found
// elsewhere back once, and gives the final verdict to `done`. It looks on a
// timer of the event loop and never waits in it: the windows are mapped,
// and a move answered, by the window system's events in between.
class WindowPlacementCheck : public QObject {
public:
    struct StimulusWindow {
        std::function<StimulusWindowPlacement()> where;
        std::function<void()> placeAgain;
        std::string screen;  // the screen the library chose
        bool preview = false;
    };
    using Done = std::function<void(const PlacementVerdict& verdict, int stimulusMoves)>;

    WindowPlacementCheck(QWidget& control, StimulusWindow stimulus, Done done);

    // Looks first once the event loop runs.
    void Start();

private:
    void Look();
    PlacementInput Observe(bool& exposed) const;

    QWidget& control_;
    StimulusWindow stimulus_;
    Done done_;
    QTimer timer_;
    int moves_ = 0;
    int settleLooks_ = 0;  // looks left for the window system to answer a move
};

}  // namespace chromamatch
