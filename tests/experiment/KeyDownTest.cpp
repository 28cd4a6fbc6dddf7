#include "experiment/KeyDown.h"

#include "experiment/ExperimentFixture.h"
#include "report/IoError.h"

#include <gmock/gmock.h>

namespace chromamatch {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Property;
using testing::Throws;

using KeyDown = ExperimentTest;

namespace {

// A log with the label texts dropped ("Label32 X" becomes "Label32"), to
// compare the order of what a key-down touches.
std::vector<std::string> Shape(const std::vector<std::string>& log)
{
    std::vector<std::string> shape;
    for (const std::string& e : log)
        shape.push_back(e.starts_with("Label") ? e.substr(0, e.find(' ')) : e);
    return shape;
}

std::vector<std::string> Labels(std::initializer_list<int> numbers)
{
    std::vector<std::string> names;
    for (int n : numbers)
        names.push_back("Label" + std::to_string(n));
    return names;
}

const std::vector<std::string> ParameterMarkers = Labels({32, 33, 34});
const std::vector<std::string> WhiteValues = Labels({29, 30, 31});
const std::vector<std::string> SlotMarkers = [] {
    std::vector<std::string> names;
    for (int first : {45, 69, 93, 117})
        for (int k = 0; k < 8; ++k)
            names.push_back("Label" + std::to_string(first + k));
    return names;
}();

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace

TEST_F(KeyDown, RunsTheTwelveStagesInOrderForEveryKey)
{
    struct Case {
        const char* name;
        int key;
        std::vector<std::string> shape;
    };
    const Case cases[] = {
        {"keypad plus: tone before the step and the labels", VirtualKey::Add,
            Concat({{"Beep 1500/50"}, ParameterMarkers, WhiteValues, SlotMarkers})},
        {"keypad minus", VirtualKey::Subtract, Concat({{"Beep 1000/50"}, ParameterMarkers, WhiteValues, SlotMarkers})},
        {"down", VirtualKey::Down, Concat({{"Beep 3000/50"}, ParameterMarkers, WhiteValues, SlotMarkers})},
        {"up at whiteU is silent", VirtualKey::Up, Concat({ParameterMarkers, WhiteValues, SlotMarkers})},
        {"right: cue between the white and the slot markers", VirtualKey::Right,
            Concat({ParameterMarkers, WhiteValues, {"Beep 3000/50"}, SlotMarkers})},
        {"left at slot 1 still sounds", VirtualKey::Left,
            Concat({ParameterMarkers, WhiteValues, {"Beep 3000/50"}, SlotMarkers})},
        {"backspace stores after the markers", VirtualKey::Back,
            Concat({ParameterMarkers, WhiteValues, SlotMarkers,
                {"Label53", "Journal store 1", "Beep 1500/100", "Beep 1684/100", "Beep 2248/200"}})},
        {"enter loads after the markers and shows the white again", VirtualKey::Return,
            Concat({ParameterMarkers, WhiteValues, SlotMarkers, WhiteValues,
                {"Beep 1684/100", "Beep 1500/100", "Beep 1124/200"}})},
        {"F4 writes the report last", VirtualKey::F4,
            Concat({ParameterMarkers, WhiteValues, SlotMarkers, {"WriteReport data.txt"}})},
        {"letter S writes the report like F4", VirtualKey::LetterS,
            Concat({ParameterMarkers, WhiteValues, SlotMarkers, {"WriteReport data.txt"}})},
        {"letter A has no binding", 65, Concat({ParameterMarkers, WhiteValues, SlotMarkers})},
        {"Alt alone", VirtualKey::Alt, Concat({ParameterMarkers, WhiteValues, SlotMarkers})},
        {"main keyboard plus", 187, Concat({ParameterMarkers, WhiteValues, SlotMarkers})},
        {"main keyboard minus", 189, Concat({ParameterMarkers, WhiteValues, SlotMarkers})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = ExperimentState();
        fake.log.Clear();
        FormKeyDown(state, world, c.key);
        EXPECT_EQ(Shape(Log()), c.shape);
    }
}

TEST_F(KeyDown, KeysWithoutBindingChangeNothingButRewriteTheLabels)
{
    state.SetSelectedParameter(WhiteParameter::WhiteV);
    state.SetCurrentPreset(9);
    state.white = {0.2, 0.3, 0.04};
    for (int key : {65, VirtualKey::Alt, 16, 9, 187, 189}) {
        SCOPED_TRACE(key);
        fake.log.Clear();
        FormKeyDown(state, world, key);
        EXPECT_EQ(Log().size(), 38u);
        EXPECT_EQ(fake.labels.Text(33), "X");
        EXPECT_EQ(fake.labels.Text(30), "0.30");
        EXPECT_EQ(fake.labels.Text(69), "X");
        EXPECT_EQ(fake.labels.Text(45), "O");
        EXPECT_EQ(state.SelectedParameter(), WhiteParameter::WhiteV);
        EXPECT_EQ(state.CurrentPreset(), 9);
        EXPECT_EQ(state.white.whiteU, 0.2);
        EXPECT_EQ(state.white.whiteV, 0.3);
        EXPECT_EQ(state.white.radius, 0.04);
    }
}

TEST_F(KeyDown, DownThreeTimesFromWhiteUStopsAtRadius)
{
    for (int i = 0; i < 3; ++i)
        FormKeyDown(state, world, VirtualKey::Down);
    EXPECT_THAT(fake.log.Only("Beep"), ElementsAre("Beep 3000/50", "Beep 3000/50"));
    EXPECT_EQ(state.SelectedParameter(), WhiteParameter::Radius);
    EXPECT_EQ(fake.labels.Text(32), "O");
    EXPECT_EQ(fake.labels.Text(33), "O");
    EXPECT_EQ(fake.labels.Text(34), "X");
}

TEST_F(KeyDown, RightFortyTimesFromSlotOneRestsOnSlot32)
{
    for (int i = 0; i < 40; ++i)
        FormKeyDown(state, world, VirtualKey::Right);
    EXPECT_EQ(fake.log.Only("Beep"), std::vector<std::string>(40, "Beep 3000/50"));
    EXPECT_EQ(state.CurrentPreset(), 32);
    EXPECT_EQ(fake.labels.Text(124), "X");
    EXPECT_EQ(fake.labels.Text(45), "O");
    EXPECT_EQ(fake.labels.Text(123), "O");
}

TEST_F(KeyDown, StoreOnSlotFiveThenLoadSlotSix)
{
    for (int i = 0; i < 4; ++i)
        FormKeyDown(state, world, VirtualKey::Right);
    FormKeyDown(state, world, VirtualKey::Back);
    FormKeyDown(state, world, VirtualKey::Right);
    FormKeyDown(state, world, VirtualKey::Return);

    EXPECT_EQ(state.CurrentPreset(), 6);
    EXPECT_EQ(state.white.whiteU, 0.01);
    EXPECT_EQ(state.white.whiteV, 0.01);
    EXPECT_EQ(state.white.radius, 0.01);
    EXPECT_EQ(state.Preset(5).whiteU, 0.24);
    EXPECT_EQ(state.Preset(5).whiteV, 0.46);
    EXPECT_EQ(state.Preset(5).radius, 0.01);
    EXPECT_EQ(fake.labels.Text(57), "u'=0.24   v'=0.46   R=0.01");
    EXPECT_EQ(fake.labels.texts.count(58), 0u);
    EXPECT_EQ(fake.labels.Text(29), "0.01");
    EXPECT_EQ(fake.labels.Text(30), "0.01");
    EXPECT_EQ(fake.labels.Text(31), "0.01");
    EXPECT_EQ(fake.labels.Text(50), "X");
}

// Modifiers never reach the bindings (the console's key translation drops
// them), so Alt+F4, Shift+F4 and S arrive here as these two codes.
TEST_F(KeyDown, ReportKeysWriteDataTxt)
{
    for (int key : {VirtualKey::F4, VirtualKey::LetterS}) {
        SCOPED_TRACE(key);
        fake.reports.written.clear();
        fake.log.Clear();
        FormKeyDown(state, world, key);
        EXPECT_THAT(fake.reports.written, ElementsAre("data.txt"));
        EXPECT_THAT(fake.log.Only("Beep"), IsEmpty());
    }
}

TEST_F(KeyDown, FailingReportPropagatesAfterTheLabels)
{
    fake.reports.FailNext(1, 5);
    EXPECT_THAT([&] { FormKeyDown(state, world, VirtualKey::F4); }, Throws<IoError>(Property(&IoError::code, 5)));
    EXPECT_EQ(Shape(Log()), Concat({ParameterMarkers, WhiteValues, SlotMarkers, {"WriteReport data.txt"}}));
    EXPECT_THAT(fake.reports.written, IsEmpty());

    // The next try, once the cause is removed, writes.
    FormKeyDown(state, world, VirtualKey::F4);
    EXPECT_THAT(fake.reports.written, ElementsAre("data.txt"));
}

}  // namespace chromamatch
