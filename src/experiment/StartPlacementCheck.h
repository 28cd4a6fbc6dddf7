#pragma once

namespace chromamatch {

// Whether the pointer really stood on a trial's start point, judged from the
// pointer reports after the placement. Coordinates are the window's pixels.
//
// Two places are followed: where the display server has the pointer, and
// where the compositor's own pointer would be had it ignored the placement.
// Each report off the placed pixel is judged by which of the two it lies
// nearer. While the cursor is hidden (from each placement to the first
// report off its pixel, as the pointer placer keeps it) Xwayland may follow
// relative motion from the placed pixel even where the compositor never
// locked the pointer, and that compositor's pointer then moved by the same
// amount; once the cursor shows, such a pointer jumps back to the
// compositor's. So the start is taken as reached after the hidden report,
// and decided by the first report made with the cursor shown.
class StartPlacementCheck {
public:
    // The pointer was put on a trial's start point.
    void Placed(int x, int y);
    // The pointer was put back onto the plane: a placement like a start's,
    // but no new trial.
    void Kept(int x, int y);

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
    // decides it, the run's last answer stands (a click without any motion);
    // before the run's first answer, false: the start-up placement is made
    // before the window is mapped, so nothing confirms it.
    bool StartReached() const { return reached_; }

private:
    struct Pixel {
        int x = 0;
        int y = 0;
        bool operator==(const Pixel&) const = default;
    };

    // A start placement awaits its decision.
    bool pending_ = false;
    bool reached_ = false;
    bool told_ = false;
    // Whether any report came yet in this run.
    bool seen_ = false;
    // The cursor is hidden: a placement's pixel has not been left since.
    bool hidden_ = false;
    int targetX_ = 0;
    int targetY_ = 0;
    // Where the display server has the pointer: the last report, or the
    // pixel of a placement made since.
    Pixel server_;
    // Where the compositor's pointer would be had it ignored the start
    // placement.
    Pixel ignored_;

    bool Missed();
};

}  // namespace chromamatch
