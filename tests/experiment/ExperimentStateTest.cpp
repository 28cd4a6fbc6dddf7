#include "experiment/ExperimentState.h"

#include "fakes/FakeWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace chromamatch {

namespace {

Sample Numbered(int n) { return Sample{n / 1180.0, 0.5, 0.25, 0.46, 0.24, 0.46, 0.01, 1 + (n - 1) % PresetCount}; }

void ExpectSameSample(const Sample& a, const Sample& b)
{
    EXPECT_TRUE(a.nextStartU == b.nextStartU && a.nextStartV == b.nextStartV && a.chosenU == b.chosenU &&
        a.chosenV == b.chosenV && a.whiteU == b.whiteU && a.whiteV == b.whiteV && a.radius == b.radius &&
        a.preset == b.preset);
}

// A monitor whose library call fails by an exception.
class ThrowingStimulus : public StimulusDevice {
public:
    int OpenStimulusDevice() override { return 0; }
    void ConfigureStimulusDevice() override {}
    bool ShowStimulusColour(const ColourTriple&) override { throw std::runtime_error("device lost"); }
};

}  // namespace

TEST(ExperimentState, IsMadeWithTheStartUpValues)
{
    const auto state = std::make_unique<ExperimentState>();

    EXPECT_EQ(state->Samples().Count(), 0);
    EXPECT_TRUE(state->Recorded().empty());
    EXPECT_FALSE(state->Samples().Full());
    for (int n = 1; n <= PresetCount; ++n) {
        EXPECT_EQ(state->Preset(n).whiteU, 0.01);
        EXPECT_EQ(state->Preset(n).whiteV, 0.01);
        EXPECT_EQ(state->Preset(n).radius, 0.01);
    }
    EXPECT_EQ(state->white.whiteU, 0.24);
    EXPECT_EQ(state->white.whiteV, 0.46);
    EXPECT_EQ(state->white.radius, 0.01);
    EXPECT_EQ(state->SelectedParameter(), WhiteParameter::WhiteU);
    EXPECT_EQ(state->CurrentPreset(), 1);
    const PointerReading& pointer = state->Pointer();
    EXPECT_EQ(pointer.planeX, 0);
    EXPECT_EQ(pointer.planeY, 0);
    EXPECT_EQ(pointer.u, 0.0);
    EXPECT_EQ(pointer.v, 0.0);
    EXPECT_EQ(pointer.colour.x, 0.0);
    EXPECT_EQ(pointer.colour.y, 0.0);
    EXPECT_EQ(pointer.colour.luminance, 13.0) << "the stimulus luminance before any move";
    EXPECT_FALSE(pointer.inMonitor) << "no colour shown yet";
    EXPECT_EQ(state->Start().planeX, 0);
    EXPECT_EQ(state->Start().planeY, 0);
    EXPECT_EQ(state->Start().u, 0.0);
    EXPECT_EQ(state->Start().v, 0.0);
}

TEST(ExperimentState, SlotsAndWhiteAreSeparateCopies)
{
    auto state = std::make_unique<ExperimentState>();
    state->Preset(3) = state->white;
    state->white.whiteU = 0.5;
    EXPECT_EQ(state->Preset(3).whiteU, 0.24);
    state->white = state->Preset(4);
    state->white.radius = 0.7;
    EXPECT_EQ(state->Preset(4).radius, 0.01);
}

TEST(ExperimentState, RefusesASlotOrParameterOutsideItsRangeAndKeepsItsOwn)
{
    auto state = std::make_unique<ExperimentState>();
    state->SetCurrentPreset(32);
    state->SetSelectedParameter(WhiteParameter::Radius);

    for (const int slot : {0, 33, -1, INT_MIN}) {
        SCOPED_TRACE(slot);
        EXPECT_THROW(state->SetCurrentPreset(slot), std::out_of_range);
        EXPECT_THROW(state->Preset(slot), std::out_of_range);
        EXPECT_THROW(std::as_const(*state).Preset(slot), std::out_of_range);
    }
    EXPECT_THROW(state->SetSelectedParameter(static_cast<WhiteParameter>(3)), std::out_of_range);

    EXPECT_EQ(state->CurrentPreset(), 32);
    EXPECT_EQ(state->SelectedParameter(), WhiteParameter::Radius);
}

TEST(ExperimentState, TakesAPointerMoveWholeWithTheDevicesAnswer)
{
    auto state = std::make_unique<ExperimentState>();
    EventLog log;
    FakeStimulus stimulus(log);
    stimulus.showsExactly = false;

    state->ShowPointer(300, 544, {300 / 1180.0, 544 / 1180.0}, {0.37, 0.29}, stimulus);

    const PointerReading& pointer = state->Pointer();
    EXPECT_EQ(pointer.planeX, 300);
    EXPECT_EQ(pointer.planeY, 544);
    EXPECT_EQ(pointer.u, 300 / 1180.0);
    EXPECT_EQ(pointer.v, 544 / 1180.0);
    EXPECT_EQ(pointer.colour.x, 0.37);
    EXPECT_EQ(pointer.colour.y, 0.29);
    EXPECT_EQ(pointer.colour.luminance, 13.0);
    EXPECT_FALSE(pointer.inMonitor);
    // The library reads the triple at the record's own address.
    EXPECT_EQ(stimulus.shownAddress, &pointer.colour);
    ASSERT_EQ(stimulus.shown.size(), 1u);
    EXPECT_EQ(stimulus.shown[0].x, 0.37);

    // A device that fails leaves the previous move in place, not half of the new one.
    ThrowingStimulus broken;
    EXPECT_THROW(state->ShowPointer(10, 20, {0.01, 0.02}, {0.5, 0.4}, broken), std::runtime_error);
    EXPECT_EQ(state->Pointer().planeX, 300);
    EXPECT_EQ(state->Pointer().planeY, 544);
    EXPECT_EQ(state->Pointer().u, 300 / 1180.0);
    EXPECT_EQ(state->Pointer().v, 544 / 1180.0);
    EXPECT_EQ(state->Pointer().colour.x, 0.37);
    EXPECT_EQ(state->Pointer().colour.y, 0.29);
    EXPECT_FALSE(state->Pointer().inMonitor);
}

TEST(SampleTable, NumbersTheSamplesInRecordingOrder)
{
    SampleTable table;
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(table.Append(Numbered(n)), n);

    ASSERT_EQ(table.Count(), 3);
    ASSERT_EQ(table.Recorded().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ExpectSameSample(table.At(n), Numbered(n));
        EXPECT_EQ(&table.At(n), &table.Recorded()[static_cast<std::size_t>(n - 1)]);
    }
}

TEST(SampleTable, RefusesASampleBeyondItsCapacityAndStaysAsItWas)
{
    const auto table = std::make_unique<SampleTable>();
    for (int n = 1; n <= SampleCapacity; ++n)
        table->Append(Numbered(n));
    ASSERT_TRUE(table->Full());

    EXPECT_THROW(table->Append(Numbered(SampleCapacity + 1)), std::length_error);

    EXPECT_EQ(table->Count(), SampleCapacity);
    EXPECT_EQ(table->Recorded().size(), static_cast<std::size_t>(SampleCapacity));
    ExpectSameSample(table->At(1), Numbered(1));
    ExpectSameSample(table->At(SampleCapacity), Numbered(SampleCapacity));
}

TEST(SampleTable, RefusesANumberOutsideTheRecordedSamples)
{
    struct Case {
        const char* name;
        int recorded;
        int number;
    };
    const Case cases[] = {
        {"the first of an empty table", 0, 1},
        {"zero", 2, 0},
        {"one beyond the count", 2, 3},
        {"within the capacity but not recorded", 2, SampleCapacity},
        {"beyond the capacity of a full table", SampleCapacity, SampleCapacity + 1},
        {"negative", 2, -1},
        {"the most negative", 2, INT_MIN},
        {"the largest", 2, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = std::make_unique<SampleTable>();
        for (int n = 1; n <= c.recorded; ++n)
            table->Append(Numbered(n));
        EXPECT_THROW(table->At(c.number), std::out_of_range);
        EXPECT_EQ(table->Count(), c.recorded);
    }
}

}  // namespace chromamatch
