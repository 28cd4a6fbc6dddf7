#pragma once

#include <chrono>

namespace vsgv8 {

// Decides when a change of the screen's content is painted. A change made
// when no frame has been shown for a refresh interval is painted at once,
// inside the call that made it, so that it reaches the screen even if the
// caller then blocks its thread; a change within the interval waits for one
// repaint at the interval's end, which takes every change made meanwhile.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    enum class Action { PaintNow, Schedule, AlreadyScheduled };

    struct Decision {
        Action action;
        Clock::duration delay;   // for Schedule: from now to the end of the interval
    };

    explicit FramePacer(Clock::duration refreshInterval) : interval_(refreshInterval) {}

    // A change waits to be shown.
    Decision Request(Clock::time_point now)
    {
        if (!shownAny_ || now - lastFrame_ >= interval_)
            return {Action::PaintNow, Clock::duration::zero()};
        if (pending_)
            return {Action::AlreadyScheduled, Clock::duration::zero()};
        pending_ = true;
        return {Action::Schedule, lastFrame_ + interval_ - now};
    }

    // A frame with every change so far was painted and flushed.
    void FrameShown(Clock::time_point now)
    {
        shownAny_ = true;
        lastFrame_ = now;
        pending_ = false;
    }

    bool Pending() const { return pending_; }
    Clock::duration Interval() const { return interval_; }

private:
    Clock::duration interval_;
    Clock::time_point lastFrame_{};
    bool shownAny_ = false;
    bool pending_ = false;
};

}  // namespace vsgv8
