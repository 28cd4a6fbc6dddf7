#include "experiment/StartUp.h"

#include "chromaticity/Plane.h"
#include "experiment/ExperimentFixture.h"

#include <gmock/gmock.h>

namespace chromamatch {

using testing::ElementsAre;

class StartUp : public ExperimentTest {
protected:
    // Samples left over in the record, to show that start-up initialises it.
    void LeaveSevenSamples()
    {
        state = ExperimentState();
        for (int n = 1; n <= 7; ++n)
            state.AppendSample(Sample{0.3, 0.5, 0.2, 0.4, 0.24, 0.46, 0.01, 1});
    }
};

TEST_F(StartUp, RunsItsStepsInOrderAndPlacesThePointerOnTheStartPoint)
{
    LeaveSevenSamples();
    state.white = {0.5, 0.5, 0.5};

    ASSERT_TRUE(FormCreate(state, world));

    const int sx = state.Start().planeX;
    const int sy = state.Start().planeY;
    EXPECT_THAT(Log(),
        ElementsAre("Beep 2000/50", "OpenStimulusDevice", "Label19 13", "ConfigureStimulusDevice", "Label29 0.24",
            "Label30 0.46", "Label31 0.01", "Label32 X", "Label45 X", "UtcClock", LabelEntry(23, std::to_string(sx)),
            LabelEntry(24, std::to_string(sy)), CursorEntry(sx + 256, 767 - sy)));
    EXPECT_EQ(state.Samples().Count(), 0);
    EXPECT_EQ(state.white.whiteU, 0.24);
    EXPECT_EQ(state.Pointer().colour.luminance, 13.0);
    // Drawn for the start-up white: in the gamut, outside its circle.
    EXPECT_TRUE(InGamut(sx, sy));
    EXPECT_EQ(state.Start().u, sx / 1180.0);
    EXPECT_EQ(state.Start().v, sy / 1180.0);
    EXPECT_FALSE(InCircle(state.Start().u, state.Start().v, 0.24, 0.46, 0.01));
}

TEST_F(StartUp, StopsRightAfterTheOpenWhenTheDeviceFails)
{
    struct Case {
        const char* name;
        int openResult;
        bool started;
    };
    const Case cases[] = {
        {"negative fails", -1, false},
        {"most negative fails", -2147483647 - 1, false},
        {"zero succeeds", 0, true},
        {"positive succeeds", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.log.Clear();
        LeaveSevenSamples();
        fake.stimulus.openResult = c.openResult;

        EXPECT_EQ(FormCreate(state, world), c.started);
        if (!c.started) {
            EXPECT_THAT(Log(), ElementsAre("Beep 2000/50", "OpenStimulusDevice"));
            EXPECT_EQ(state.Samples().Count(), 7);
        } else {
            EXPECT_EQ(Log().size(), 13u);
            EXPECT_EQ(state.Samples().Count(), 0);
        }
    }
}

TEST_F(StartUp, UsesTheRegionalDecimalSeparator)
{
    fake.regional.settings.decimalSymbol = ",";
    ASSERT_TRUE(FormCreate(state, world));
    EXPECT_EQ(fake.labels.Text(29), "0,24");
    EXPECT_EQ(fake.labels.Text(30), "0,46");
    EXPECT_EQ(fake.labels.Text(31), "0,01");
    EXPECT_EQ(fake.labels.Text(19), "13");
}

}  // namespace chromamatch
