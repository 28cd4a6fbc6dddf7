#include "runrecord/VideoLookupTableFacts.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace chromamatch {

TEST(VideoLookupTableFacts, NameEachStateTheLibraryReports)
{
    struct Case {
        std::int32_t state;
        std::int32_t curves;
        std::int32_t inSoftware;
        const char* name;
    };
    const Case cases[] = {
        {VSG_VLT_NONE, 1, 1, "none"},
        {VSG_VLT_IDENTITY, 1, 1, "identity"},
        {VSG_VLT_PROFILE_CURVES, 1, 0, "profile_curves"},
        {VSG_VLT_OTHER, 0, 0, "other"},
        {VSG_VLT_UNAVAILABLE, 1, 1, "unavailable"},
        {99, 0, 0, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VsgxStatus status{};
        status.open = 1;
        status.videoLookupTable = c.state;
        status.calibrationCurves = c.curves;
        status.curvesInSoftware = c.inSoftware;
        const VideoLookupTableFacts facts = VideoLookupTableFromStatus(status, "video lookup table of screen");
        EXPECT_EQ(facts.state, c.name);
        EXPECT_EQ(facts.profileCurves, c.curves == 1);
        EXPECT_EQ(facts.curvesInSoftware, c.inSoftware == 1);
        EXPECT_EQ(facts.note, "video lookup table of screen");
    }
    // A closed device knows nothing of any table: its all-zero status must
    // not read as "none".
    EXPECT_EQ(VideoLookupTableFromStatus(VsgxStatus{}, "").state, "unknown");
}

TEST(VideoLookupTableFacts, AreReadFromTheOpenLibrary)
{
    vsgxClose();
    EXPECT_EQ(ReadVideoLookupTable().state, "unknown");

    // In memory there is no table, and the built-in profile has no curves.
    setenv("CHROMAMATCH_STIMULUS_OUTPUT", "headless", 1);
    unsetenv("CHROMAMATCH_STIMULUS_PROFILE");
    ASSERT_EQ(vsgInit(""), 0);
    const VideoLookupTableFacts facts = ReadVideoLookupTable();
    vsgxClose();
    EXPECT_EQ(facts.state, "none");
    EXPECT_FALSE(facts.profileCurves);
    EXPECT_FALSE(facts.curvesInSoftware);
    EXPECT_EQ(facts.note, "");
}

}  // namespace chromamatch
