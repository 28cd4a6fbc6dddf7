#include "experiment/WhiteAndPresets.h"

#include "experiment/ExperimentFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace chromamatch {

using testing::ElementsAre;
using testing::IsEmpty;

using WhiteAndPresets = ExperimentTest;

namespace {
double Field(const ReferenceWhite& w, int parameter)
{
    return parameter == 0 ? w.whiteU : parameter == 1 ? w.whiteV : w.radius;
}
}  // namespace

TEST_F(WhiteAndPresets, AdjustWhiteStepsTheSelectedValueIn80BitArithmetic)
{
    struct Case {
        const char* name;
        int parameter;
        int direction;
        int steps;
        double low, high;  // the stepped value lies in [low, high]
        int label;  // its label, and the text ShowWhite gives it
        const char* text;
    };
    const Case cases[] = {
        // 0.01 as a double minus 0.01L: the residue a pure double sum would lose.
        {"radius down once keeps the extended residue", 2, -1, 1, 2.0837010502455788e-19, 2.0837010502455788e-19, 31,
            "0.00"},
        {"radius down twice goes negative", 2, -1, 2, -0.0100000001, -0.0099999999, 31, "-0.01"},
        // Pure double sums would leave -8.6736173798840355e-17.
        {"whiteU down 24 times leaves a tiny negative without sign", 0, -1, 24, -7.9588909789908568e-17,
            -7.9588909789908568e-17, 29, "0.00"},
        {"whiteV up once", 1, +1, 1, 0.47 - 1e-15, 0.47 + 1e-15, 30, "0.47"},
        {"radius up 30 times has no bound", 2, +1, 30, 0.31 - 1e-14, 0.31 + 1e-14, 31, "0.31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = ExperimentState();
        state.SetSelectedParameter(WhiteParameters[c.parameter]);
        const ReferenceWhite before = state.white;
        fake.log.Clear();
        for (int i = 0; i < c.steps; ++i)
            AdjustWhite(state, world, c.direction);

        // One tone per step and no label: the white is shown later by the key event.
        const std::string tone = c.direction > 0 ? "Beep 1500/50" : "Beep 1000/50";
        EXPECT_EQ(Log(), std::vector<std::string>(c.steps, tone));
        const double value = Field(state.white, c.parameter);
        EXPECT_GE(value, c.low);
        EXPECT_LE(value, c.high);
        for (int other = 0; other < 3; ++other) {
            if (other == c.parameter)
                continue;
            EXPECT_EQ(Field(state.white, other), Field(before, other));
        }

        ShowWhite(state, world);
        EXPECT_EQ(fake.labels.Text(c.label), c.text);
    }
}

TEST_F(WhiteAndPresets, SelectParameterIsSilentAtItsEndsAndSelectPresetIsNot)
{
    struct Case {
        const char* name;
        void (*select)(ExperimentState&, const World&, int);
        bool parameter;  // the white's parameter (0 to 2), else the preset slot
        int start, direction, expected;
        bool tone;
    };
    const Case cases[] = {
        {"parameter below whiteU", SelectParameter, true, 0, -1, 0, false},
        {"parameter to whiteV", SelectParameter, true, 0, +1, 1, true},
        {"parameter to radius", SelectParameter, true, 1, +1, 2, true},
        {"parameter beyond radius", SelectParameter, true, 2, +1, 2, false},
        {"parameter back to whiteV", SelectParameter, true, 2, -1, 1, true},
        {"preset below slot 1", SelectPreset, false, 1, -1, 1, true},
        {"preset to slot 2", SelectPreset, false, 1, +1, 2, true},
        {"preset beyond slot 32", SelectPreset, false, 32, +1, 32, true},
        {"preset back to slot 31", SelectPreset, false, 32, -1, 31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state = ExperimentState();
        if (c.parameter)
            state.SetSelectedParameter(WhiteParameters[c.start]);
        else
            state.SetCurrentPreset(c.start);
        fake.log.Clear();
        c.select(state, world, c.direction);
        if (c.parameter)
            EXPECT_EQ(state.SelectedParameter(), WhiteParameters[c.expected]);
        else
            EXPECT_EQ(state.CurrentPreset(), c.expected);
        if (c.tone)
            EXPECT_THAT(Log(), ElementsAre("Beep 3000/50"));
        else
            EXPECT_THAT(Log(), IsEmpty());
    }
}

TEST_F(WhiteAndPresets, StoreThenLoadGivesBackTheWhiteBitForBit)
{
    state.SetCurrentPreset(3);
    state.SetSelectedParameter(WhiteParameter::Radius);
    AdjustWhite(state, world, -1);  // radius 2.08e-19
    state.white.whiteU = 0.1 + 0.2;  // not on the 0.01 grid
    const ReferenceWhite stored = state.white;
    fake.log.Clear();

    StorePreset(state, world);
    EXPECT_THAT(Log(),
        ElementsAre("Label55 u'=0.30   v'=0.46   R=0.00", "Journal store 3", "Beep 1500/100", "Beep 1684/100",
            "Beep 2248/200"));

    for (int i = 0; i < 7; ++i)
        AdjustWhite(state, world, +1);
    state.white.whiteV = -3;
    EXPECT_EQ(state.Preset(3).radius, stored.radius);
    fake.log.Clear();

    LoadPreset(state, world);
    EXPECT_THAT(Log(),
        ElementsAre("Label29 0.30", "Label30 0.46", "Label31 0.00", "Beep 1684/100", "Beep 1500/100", "Beep 1124/200"));
    EXPECT_EQ(state.white.whiteU, stored.whiteU);
    EXPECT_EQ(state.white.whiteV, stored.whiteV);
    EXPECT_EQ(state.white.radius, stored.radius);

    // The loaded white is a copy: stepping it leaves the slot alone.
    AdjustWhite(state, world, +1);
    EXPECT_EQ(state.Preset(3).radius, stored.radius);
    EXPECT_EQ(state.CurrentPreset(), 3);
    EXPECT_EQ(state.SelectedParameter(), WhiteParameter::Radius);
}

TEST_F(WhiteAndPresets, LoadingANeverStoredSlotGivesTheSlotDefault)
{
    state.SetCurrentPreset(20);
    LoadPreset(state, world);
    EXPECT_EQ(state.white.whiteU, 0.01);
    EXPECT_EQ(state.white.whiteV, 0.01);
    EXPECT_EQ(state.white.radius, 0.01);
    EXPECT_EQ(fake.labels.Text(29), "0.01");
    EXPECT_EQ(fake.labels.Text(30), "0.01");
    EXPECT_EQ(fake.labels.Text(31), "0.01");
    // Its content label keeps the caption: nothing writes it.
    EXPECT_EQ(fake.labels.texts.count(104), 0u);
}

TEST_F(WhiteAndPresets, SlotsMapToTheirMarkerAndContentLabels)
{
    struct Case {
        int slot, marker, content;
    };
    const Case cases[] = {
        {1, 45, 53},
        {5, 49, 57},
        {8, 52, 60},
        {9, 69, 77},
        {16, 76, 84},
        {17, 93, 101},
        {24, 100, 108},
        {25, 117, 125},
        {32, 124, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        state.SetCurrentPreset(c.slot);
        fake.log.Clear();
        fake.labels.texts.clear();

        ShowPresetMarkers(state, world);
        EXPECT_EQ(Log().size(), 32u);
        EXPECT_EQ(fake.labels.Text(c.marker), "X");
        EXPECT_EQ(std::count_if(fake.labels.texts.begin(), fake.labels.texts.end(),
                      [](const auto& t) { return t.second == "X"; }),
            1);

        fake.log.Clear();
        StorePreset(state, world);
        EXPECT_EQ(Log().front(), LabelEntry(c.content, "u'=0.24   v'=0.46   R=0.01"));
    }
}

TEST_F(WhiteAndPresets, ParameterMarkersWriteAllThreeEveryTime)
{
    const std::vector<std::string> expected[] = {
        {"Label32 X", "Label33 O", "Label34 O"},
        {"Label32 O", "Label33 X", "Label34 O"},
        {"Label32 O", "Label33 O", "Label34 X"},
    };
    for (int parameter = 0; parameter < 3; ++parameter) {
        SCOPED_TRACE(parameter);
        state.SetSelectedParameter(WhiteParameters[parameter]);
        fake.log.Clear();
        ShowParameterMarkers(state, world);
        EXPECT_EQ(Log(), expected[parameter]);
    }
}

TEST_F(WhiteAndPresets, UsesTheRegionalDecimalSeparator)
{
    fake.regional.settings.decimalSymbol = ",";
    StorePreset(state, world);
    ShowWhite(state, world);
    EXPECT_EQ(fake.labels.Text(53), "u'=0,24   v'=0,46   R=0,01");
    EXPECT_EQ(fake.labels.Text(29), "0,24");
    EXPECT_EQ(fake.labels.Text(31), "0,01");
}

}  // namespace chromamatch
