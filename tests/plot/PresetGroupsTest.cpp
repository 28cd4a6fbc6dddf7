#include "plot/PresetGroups.h"

#include "ReportFixture.h"

#include <gtest/gtest.h>

namespace chromamatch {

TEST(GroupByPreset, OneGroupPerPresetInIncreasingNumberWithItsDistinctWhites)
{
    std::vector<Sample> samples = SmallReport().samples;
    std::swap(samples[0], samples[6]);  // preset 7 recorded first
    // Preset 1 changed its white after two samples, then went back to it.
    samples.push_back({0.3, 0.4, 0.201, 0.471, 0.215, 0.480, 0.01, 1});
    samples.push_back({0.3, 0.4, 0.199, 0.469, 0.205, 0.480, 0.01, 1});

    const std::vector<PresetGroup> groups = GroupByPreset(samples);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].preset, 1);
    EXPECT_EQ(groups[0].samples.size(), 6u);
    ASSERT_EQ(groups[0].whites.size(), 2u);
    EXPECT_EQ(groups[0].whites[0].whiteU, 0.205);
    EXPECT_EQ(groups[0].whites[1].whiteU, 0.215);
    EXPECT_EQ(groups[0].chosen.count, 6);
    EXPECT_NEAR(groups[0].chosen.meanU, 0.2, 1e-15);

    EXPECT_EQ(groups[1].preset, 7);
    EXPECT_EQ(groups[1].samples.size(), 3u);
    EXPECT_EQ(groups[1].samples[0].chosenU, 0.271) << "recording order kept within a group";
    EXPECT_EQ(groups[1].whites.size(), 1u);
}

}  // namespace chromamatch
