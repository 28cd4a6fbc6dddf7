#include "experiment/ExperimentState.h"

#include <gtest/gtest.h>

#include <memory>

namespace chromamatch {

TEST(InitExperimentState, GivesTheStartUpValues)
{
    auto state = std::make_unique<ExperimentState>();
    state->sampleCount = 7;
    state->samples[1001].preset = 5;
    state->white = {1, 2, 3};
    state->pointerInMonitor = true;
    InitExperimentState(*state);

    EXPECT_EQ(state->sampleCount, 0);
    for (int n = 1; n <= SampleCapacity; ++n) {
        const Sample& s = state->samples[n];
        EXPECT_TRUE(s.startU == 0 && s.startV == 0 && s.chosenU == 0 && s.chosenV == 0 && s.whiteU == 0 &&
            s.whiteV == 0 && s.radius == 0 && s.preset == 0)
            << "entry " << n;
    }
    for (int n = 1; n <= PresetCount; ++n) {
        EXPECT_EQ(state->Preset(n).whiteU, 0.01);
        EXPECT_EQ(state->Preset(n).whiteV, 0.01);
        EXPECT_EQ(state->Preset(n).radius, 0.01);
    }
    EXPECT_EQ(state->white.whiteU, 0.24);
    EXPECT_EQ(state->white.whiteV, 0.46);
    EXPECT_EQ(state->white.radius, 0.01);
    EXPECT_EQ(state->selectedParameter, WhiteParameter::WhiteU);
    EXPECT_EQ(state->currentPreset, 1);
    EXPECT_EQ(state->pointerColour.x, 0.0);
    EXPECT_EQ(state->pointerColour.y, 0.0);
    EXPECT_EQ(state->pointerColour.luminance, 13.0);
    EXPECT_FALSE(state->pointerInMonitor) << "no colour shown yet";
}

TEST(ExperimentState, SlotsAndWhiteAreSeparateCopies)
{
    auto state = std::make_unique<ExperimentState>();
    InitExperimentState(*state);
    state->Preset(3) = state->white;
    state->white.whiteU = 0.5;
    EXPECT_EQ(state->Preset(3).whiteU, 0.24);
    state->white = state->Preset(4);
    state->white.radius = 0.7;
    EXPECT_EQ(state->Preset(4).radius, 0.01);
}

}  // namespace chromamatch
