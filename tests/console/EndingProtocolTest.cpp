#include "console/EndingProtocol.h"

#include "record/OperatorError.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace chromamatch {

namespace {

using State = EndingProtocol::State;
using AfterAction = EndingProtocol::AfterAction;
using EndStep = EndingProtocol::EndStep;
using CloseStep = EndingProtocol::CloseStep;

// The protocol brought to `state` through the window's own calls.
EndingProtocol In(State state)
{
    EndingProtocol p;
    switch (state) {
    case State::Idle:
        break;
    case State::Acting:
        p.BeginAction();
        break;
    case State::ActingCloseWaits:
        p.BeginAction();
        p.OnClose(false);
        break;
    case State::ActingEndWaits:
        p.BeginAction();
        p.AskEnd();
        break;
    case State::Ended:
        p.BeginEnding();
        break;
    case State::ClosingByCommand:
        p.BeginCommandClose();
        break;
    }
    EXPECT_EQ(p.Current(), state);
    return p;
}

// What the window tells the protocol.
enum class Input { ActionEnds, EndAsked, Close, CloseDetached };

// The protocol's answer, by its name.
const char* Apply(EndingProtocol& p, Input input)
{
    switch (input) {
    case Input::ActionEnds:
        p.BeginAction();  // no state but Idle is left by beginning an action
        switch (p.EndAction()) {
        case AfterAction::Nothing:
            return "nothing";
        case AfterAction::FinishEnding:
            return "finish the end";
        case AfterAction::Close:
            return "close";
        }
        break;
    case Input::EndAsked:
        switch (p.AskEnd()) {
        case EndStep::Nothing:
            return "nothing";
        case EndStep::DismissBox:
            return "dismiss the box";
        case EndStep::FinishNow:
            return "finish the end";
        }
        break;
    case Input::Close:
    case Input::CloseDetached:
        switch (p.OnClose(input == Input::CloseDetached)) {
        case CloseStep::Accept:
            return "accept";
        case CloseStep::Wait:
            return "wait";
        case CloseStep::WriteReport:
            return "write the report";
        }
        break;
    }
    return "?";
}

struct TransitionCase {
    const char* name;
    State from;
    Input input;
    std::string answer;
    State to;
};

const TransitionCase transitions[] = {
    {"a plain action returns to idle", State::Acting, Input::ActionEnds, "nothing", State::Idle},
    {"a close that waited is made after the action", State::ActingCloseWaits, Input::ActionEnds, "close", State::Idle},
    {"an end that waited is finished after the action", State::ActingEndWaits, Input::ActionEnds, "finish the end",
        State::ActingEndWaits},
    {"the end's own report leaves the end as it is", State::Ended, Input::ActionEnds, "nothing", State::Ended},

    {"an end when idle is finished at once", State::Idle, Input::EndAsked, "finish the end", State::Idle},
    {"an end in an action dismisses its box and waits", State::Acting, Input::EndAsked, "dismiss the box",
        State::ActingEndWaits},
    {"a waiting close gives way to an end", State::ActingCloseWaits, Input::EndAsked, "dismiss the box",
        State::ActingEndWaits},
    {"an end asked twice does nothing more", State::ActingEndWaits, Input::EndAsked, "nothing", State::ActingEndWaits},
    {"an end once ended does nothing more", State::Ended, Input::EndAsked, "nothing", State::Ended},

    {"a close when idle writes the closing report first", State::Idle, Input::Close, "write the report", State::Idle},
    {"a close with no experiment attached closes", State::Idle, Input::CloseDetached, "accept", State::Idle},
    {"a close in an action waits for it", State::Acting, Input::Close, "wait", State::ActingCloseWaits},
    {"a second close in an action still waits", State::ActingCloseWaits, Input::Close, "wait", State::ActingCloseWaits},
    {"a close during a waiting end leaves it to the end", State::ActingEndWaits, Input::Close, "wait",
        State::ActingEndWaits},
    {"a close once ended closes", State::Ended, Input::Close, "accept", State::Ended},
    {"the window's own close needs no report", State::ClosingByCommand, Input::Close, "accept",
        State::ClosingByCommand},
    {"a close after a defect in its action closes", State::Acting, Input::CloseDetached, "accept", State::Acting},
};

class EndingProtocolTransition : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(EndingProtocolTransition, AnswersAndMovesOn)
{
    const TransitionCase& c = GetParam();
    EndingProtocol p = In(c.from);
    EXPECT_EQ(Apply(p, c.input), c.answer);
    EXPECT_EQ(p.Current(), c.to);
    // Input is dropped exactly while an end is asked for or done.
    EXPECT_EQ(p.EndAsked(), c.to == State::ActingEndWaits || c.to == State::Ended);
}

INSTANTIATE_TEST_SUITE_P(Table, EndingProtocolTransition, ::testing::ValuesIn(transitions),
    [](const ::testing::TestParamInfo<TransitionCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST(EndingProtocol, TheWindowsOwnCloseRestoresWhereItStood)
{
    for (const State from : {State::Idle, State::Acting, State::Ended}) {
        SCOPED_TRACE(static_cast<int>(from));
        EndingProtocol p = In(from);
        p.BeginCommandClose();
        EXPECT_EQ(p.OnClose(false), CloseStep::Accept);
        p.EndCommandClose();
        EXPECT_EQ(p.Current(), from);
    }
}

TEST(EndingProtocol, ASecondCloseEndsTheProgramWithinAMinuteInclusive)
{
    using namespace std::chrono;
    const struct {
        const char* name;
        steady_clock::duration after;
        bool ends;
    } cases[] = {
        {"at once", {}, true},
        {"exactly a minute later", minutes(1), true},
        {"a millisecond beyond the minute", minutes(1) + milliseconds(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndingProtocol p;
        steady_clock::time_point now = steady_clock::time_point{} + hours(5);
        p.SetClock([&] { return now; });
        EXPECT_FALSE(p.SecondCloseEnds()) << "no close has failed yet";
        p.NoteCloseFailed();
        now += c.after;
        EXPECT_EQ(p.SecondCloseEnds(), c.ends);
    }
}

struct DefectCase {
    const char* name;
    const char* handling;
    std::function<void()> closingReport;
    std::string log;
};

TEST(EndingProtocol, ADefectsLogTriesTheClosingReportUnlessTheCloseFailed)
{
    int reports = 0;
    const DefectCase cases[] = {
        {"report written", "the click", [&] { ++reports; },
            "chromamatch: defect while handling the click: bad index\n"
            "chromamatch: the closing report was written.\n"
            "chromamatch: ending with status 70.\n"},
        {"report refused", "the click", [] { throw OperatorError("Disk full"); },
            "chromamatch: defect while handling the click: bad index\n"
            "chromamatch: the closing report could not be written: Disk full\n"
            "chromamatch: ending with status 70.\n"},
        {"report ends with no standard exception", "the click", [] { throw 7; },
            "chromamatch: defect while handling the click: bad index\n"
            "chromamatch: the closing report could not be written.\n"
            "chromamatch: ending with status 70.\n"},
        {"the close itself was the defect", CloseEventName, [&] { ++reports; },
            "chromamatch: defect while handling the close: bad index\n"
            "chromamatch: ending with status 70.\n"},
    };
    for (const DefectCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream log;
        EndingProtocol::LogDefect(log, c.handling, "bad index", c.closingReport);
        EXPECT_EQ(log.str(), c.log);
    }
    EXPECT_EQ(reports, 1);
}

}  // namespace

}  // namespace chromamatch
