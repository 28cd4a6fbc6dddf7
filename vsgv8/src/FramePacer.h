#pragma once

#include <chrono>

namespace vsgv8 {

// Decides when changes of the screen's content are painted: at most once a
// refresh interval. A change waits for one repaint at the end of the
// interval of the last frame (or at the next turn of the event loop if that
// interval is over), and that repaint takes every change made meanwhile. A
// caller that has finished a picture may have it painted at once, inside its
// call, when no frame has been shown for an interval: then the picture
// reaches the screen even if the caller blocks its thread right after.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    enum class Action { Schedule, AlreadyScheduled };

    struct Decision {
        Action action;
        Clock::duration delay;  // for Schedule: from now until the repaint is due
    };

    explicit FramePacer(Clock::duration refreshInterval) : interval_(refreshInterval) {}

    // A change waits to be shown.
    Decision Request(Clock::time_point now)
    {
        if (pending_)
            return {Action::AlreadyScheduled, Clock::duration::zero()};
        pending_ = true;
        const Clock::duration wait = shownAny_ ? lastFrame_ + interval_ - now : Clock::duration::zero();
        return {Action::Schedule, wait > Clock::duration::zero() ? wait : Clock::duration::zero()};
    }

    // Whether a picture just finished may be painted now: a change waits and
    // no frame has been shown within the last interval.
    bool PaintDue(Clock::time_point now) const { return pending_ && (!shownAny_ || now - lastFrame_ >= interval_); }

    // A frame with every change so far was painted and flushed.
    void FrameShown(Clock::time_point now)
    {
        shownAny_ = true;
        lastFrame_ = now;
        pending_ = false;
    }

    bool Pending() const { return pending_; }

private:
    Clock::duration interval_;
    Clock::time_point lastFrame_{};
    bool shownAny_ = false;
    bool pending_ = false;
};

}  // namespace vsgv8
