#pragma once

namespace chromamatch {

// Whether the pointer really stood on a trial's start point, judged from the
// first pointer report after the placement that differs from the start
// point itself (a display server reports its own warp there first). Where
// the compositor ignored the placement, that report continues from where the
// pointer was before; where it obeyed, from the start point. Coordinates are
// the window's pixels.
class StartPlacementCheck {
public:
    // The pointer was put on a trial's start point.
    void Placed(int x, int y);
    // What a pointer report, before any keeping on the plane, shows.
    enum class Finding {
        Nothing,
        // The first report of the run: a placement made before the pointer
        // was over the window could not act, so it is made again from here
        // and the report itself is not taken.
        PlaceAgain,
        // For the first time in the run, a start placement did not take
        // effect.
        FirstMiss,
    };
    Finding Moved(int x, int y);
    int TargetX() const { return targetX_; }
    int TargetY() const { return targetY_; }
    // Placement cannot work at all: every trial is marked. True the first
    // time in the run.
    bool Impossible();

    // Whether the current trial began at its start point. Until a report
    // decides it, the run's last decided answer stands (a click without any
    // motion); before the run's first answer, false: the start-up placement
    // is made before the window is mapped, so nothing confirms it.
    bool StartReached() const { return reached_; }

private:
    bool pending_ = false;
    bool reached_ = false;
    bool told_ = false;
    int targetX_ = 0;
    int targetY_ = 0;
    // Where the pointer was last reported, and whether it ever was; where it
    // was when the pending placement was made.
    bool seen_ = false;
    int lastX_ = 0;
    int lastY_ = 0;
    int fromX_ = 0;
    int fromY_ = 0;
    bool fromSeen_ = false;

    bool Missed();
};

}  // namespace chromamatch
