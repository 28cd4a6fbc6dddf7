#include "FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace chromamatch {

using vsgv8::FramePacer;
using namespace std::chrono_literals;

namespace {

// One step of a run at time `at`: a change (with the expected decision), a
// finished picture (whether it may be painted at once) or a frame shown.
struct Step {
    enum Kind { Change, Present, Frame } kind;
    std::chrono::microseconds at;
    bool scheduled = false;  // Change: a new repaint is scheduled
    std::chrono::microseconds delay = 0us;  // Change: after this delay
    bool paintNow = false;  // Present
};

Step ChangeScheduled(std::chrono::microseconds at, std::chrono::microseconds delay)
{
    return {Step::Change, at, true, delay};
}
Step ChangeCoalesced(std::chrono::microseconds at) { return {Step::Change, at, false}; }
Step PresentNow(std::chrono::microseconds at) { return {Step::Present, at, false, 0us, true}; }
Step PresentLater(std::chrono::microseconds at) { return {Step::Present, at, false, 0us, false}; }
Step Frame(std::chrono::microseconds at) { return {Step::Frame, at}; }

}  // namespace

TEST(FramePacer, PaintsAFinishedPictureAtOnceWhenDueAndOtherwiseOnceAtTheIntervalsEnd)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the first picture paints at once", {ChangeScheduled(0us, 0us), PresentNow(0us)}},
        {"a picture a whole interval after the last frame paints at once",
            {Frame(0us), ChangeScheduled(16000us, 0us), PresentNow(16000us)}},
        {"a burst of moves within an interval costs one repaint at its end",
            {Frame(100us), ChangeScheduled(1100us, 15000us), PresentLater(1100us), ChangeCoalesced(2000us),
                PresentLater(2000us), ChangeCoalesced(3000us), PresentLater(3000us), Frame(16100us),
                ChangeScheduled(17000us, 15100us), PresentLater(17000us)}},
        {"a caller blocked past the scheduled repaint paints at once",
            {Frame(0us), ChangeScheduled(1000us, 15000us), PresentLater(1000us), ChangeCoalesced(21000us),
                PresentNow(21000us)}},
        {"nothing changed, nothing to paint", {Frame(0us), PresentLater(40000us)}},
        {"a frame painted for the window system takes the waiting change",
            {Frame(0us), ChangeScheduled(1000us, 15000us), Frame(2000us), PresentLater(30000us),
                ChangeScheduled(3000us, 15000us)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(16000us);
        const FramePacer::Clock::time_point origin{};
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& s = c.steps[i];
            switch (s.kind) {
            case Step::Frame:
                pacer.FrameShown(origin + s.at);
                EXPECT_FALSE(pacer.Pending());
                break;
            case Step::Present:
                EXPECT_EQ(pacer.PaintDue(origin + s.at), s.paintNow);
                if (s.paintNow)
                    pacer.FrameShown(origin + s.at);
                break;
            case Step::Change: {
                const FramePacer::Decision d = pacer.Request(origin + s.at);
                EXPECT_EQ(d.action == FramePacer::Action::Schedule, s.scheduled);
                if (s.scheduled) {
                    EXPECT_EQ(d.delay, s.delay);
                }
                EXPECT_TRUE(pacer.Pending());
                break;
            }
            }
        }
    }
}

}  // namespace chromamatch
