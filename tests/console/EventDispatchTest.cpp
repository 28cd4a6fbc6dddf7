// The dispatch without a window system: input as the window's routing lets
// it through, the experiment's calls, the boxes and the window's closes in
// one log.
#include "console/EventDispatch.h"

#include "ConsoleFixture.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>

namespace chromamatch {

namespace {

using Log = std::vector<std::string>;

// Closes as the toolkit does: the close event is asked whether it may.
class RecordingWindow : public ClosableWindow {
public:
    explicit RecordingWindow(Log& log) : log_(log) {}
    void Close() override { log_.push_back(dispatch->CloseRequested() ? "Closed" : "Stays open"); }
    void CloseForDefect() override { log_.push_back(dispatch->CloseRequested() ? "Closed for defect" : "Stays open"); }
    EventDispatch* dispatch = nullptr;

private:
    Log& log_;
};

class LoggingPresenter : public ErrorPresenter {
public:
    explicit LoggingPresenter(Log& log) : log_(log) {}
    void ShowError(const std::string& text, const std::string&) override { log_.push_back("Box " + text); }

private:
    Log& log_;
};

// Key codes: the numeric pad's + and -, Right, F4.
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Right = 39;
constexpr int F4 = 115;

struct Step {
    enum Kind { Press, Repeat, CloseKey, CloseKeyRepeat, Move, Click, Delivered, CloseRequest, SignalNoted, End } kind;
    int keyCode = 0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    Log expected;
    const char* failPrefix = "";
    bool failAsDefect = false;
};

// Names the case in a failure and in the test list.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class EventDispatchTest : public ::testing::TestWithParam<Case> {};

TEST_P(EventDispatchTest, RunsTheInputInOrderMergingHeldRepeats)
{
    const Case& c = GetParam();
    RecordingEvents events;
    events.failPrefix = c.failPrefix;
    events.failAsDefect = c.failAsDefect;
    RecordingWindow window(events.log);
    LoggingPresenter presenter(events.log);
    EventDispatch dispatch(presenter, window);
    window.dispatch = &dispatch;
    dispatch.AttachEvents(&events);
    bool signalNoted = false;
    dispatch.SetEndAsked([&] { return signalNoted; });

    // A defect's lines on standard error are EndingProtocol's to check.
    std::ostringstream defectLog;
    std::streambuf* const standardError = std::cerr.rdbuf(defectLog.rdbuf());
    for (const Step& step : c.steps) {
        switch (step.kind) {
        case Step::Press:
        case Step::Repeat:
            dispatch.KeyPress({step.keyCode, false}, step.kind == Step::Repeat);
            break;
        case Step::CloseKey:
        case Step::CloseKeyRepeat:
            dispatch.KeyPress({F4, true}, step.kind == Step::CloseKeyRepeat);
            break;
        case Step::Move:
            dispatch.MouseMove(700, 600);
            break;
        case Step::Click:
            dispatch.Click();
            break;
        case Step::Delivered:
            dispatch.InputDelivered();
            break;
        case Step::CloseRequest:
            events.log.push_back(dispatch.CloseRequested() ? "Close accepted" : "Close refused");
            break;
        case Step::SignalNoted:
            signalNoted = true;
            break;
        case Step::End:
            dispatch.EndPromptly();
            break;
        }
    }
    std::cerr.rdbuf(standardError);
    EXPECT_EQ(events.log, c.expected);
}

const Step PressAdd{Step::Press, Add};
const Step RepeatAdd{Step::Repeat, Add};
const Step RepeatSubtract{Step::Repeat, Subtract};
const Step PressRight{Step::Press, Right};
const Step Delivered{Step::Delivered};

const Case cases[] = {
    {"a run of repeats gives one key-down once the queue is delivered",
        {PressAdd, RepeatAdd, RepeatAdd, RepeatAdd, Delivered}, {"Key 107", "Key 107"}},
    {"nothing is handled before the run is over", {PressAdd, RepeatAdd, RepeatAdd}, {"Key 107"}},
    {"runs apart are one key-down each", {RepeatAdd, RepeatAdd, Delivered, RepeatAdd, Delivered},
        {"Key 107", "Key 107"}},
    {"another key's repeat ends the run", {RepeatAdd, RepeatSubtract, RepeatSubtract, Delivered},
        {"Key 107", "Key 109"}},
    {"a press, a move or a click comes after the held key-down",
        {RepeatAdd, PressRight, RepeatAdd, {Step::Move}, RepeatAdd, {Step::Click}},
        {"Key 107", "Key 39", "Key 107", "Move 700,600", "Key 107", "Click"}},
    {"a close request comes after the held key-down", {RepeatAdd, {Step::CloseRequest}},
        {"Key 107", "BeforeClose", "Close accepted"}},
    {"a held close command closes once its key-down is written", {{Step::CloseKeyRepeat}, Delivered},
        {"Key 115", "Closed"}},
    {"a held close command whose report fails leaves the window open",
        {{Step::CloseKeyRepeat}, Delivered, RepeatAdd, Delivered}, {"Key 115", "Box File access denied.", "Key 107"},
        "Key 115"},
    {"a failed held key-down is shown and the next input goes on", {RepeatSubtract, PressAdd},
        {"Key 109", "Box File access denied.", "Key 107"}, "Key 109"},
    {"a signal noted meanwhile drops the held repeat and ends",
        {PressAdd, RepeatAdd, {Step::SignalNoted}, Delivered, PressAdd, {Step::Click}},
        {"Key 107", "BeforeClose", "Closed"}},
    {"an end drops the held repeat and all later input", {RepeatAdd, {Step::End}, Delivered, PressRight},
        {"BeforeClose", "Closed"}},
    {"an end's failed report closes all the same without a box", {RepeatAdd, {Step::End}}, {"BeforeClose", "Closed"},
        "BeforeClose"},
    {"a defect in a held key-down closes the window and drops the rest",
        {RepeatSubtract, PressAdd, RepeatAdd, Delivered, {Step::CloseRequest}},
        {"Key 109", "BeforeClose", "Closed for defect", "Close accepted"}, "Key 109", true},
    {"the close command is a close only after its key-down ended normally", {{Step::CloseKey}},
        {"Key 115", "Box File access denied."}, "Key 115"},
    {"the close command closes after its key-down", {{Step::CloseKey}}, {"Key 115", "Closed"}},
};

INSTANTIATE_TEST_SUITE_P(
    Table, EventDispatchTest, ::testing::ValuesIn(cases), [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

}  // namespace

}  // namespace chromamatch
