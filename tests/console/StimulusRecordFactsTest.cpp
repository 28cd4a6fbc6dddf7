/*
 * Checks how what the stimulus library reports is turned into the words a record keeps, and how
 * settings reach the library. RecordedVideoTable names the state of the card's lookup table, and
 * RecordedProfile folds the profile's kind into two words. RecordedOutput keeps screen details
 * only where a screen exists. StimulusConfigurationOf builds the library's configuration from
 * settings that EffectiveSettings::Resolve reads from the environment.
 */
#include "console/StimulusRecordFacts.h"
#include "console/StimulusSettings.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace chromamatch {

// Each state gets its own lower-case name, while the curve flags and the note pass through
// unchanged whatever the state.
TEST(StimulusRecordFacts, NameEachCardTableStateTheLibraryReports)
{
    using State = StimulusFacts::VideoTable::State;
    struct Case {
        State state;
        bool curves;
        bool inSoftware;
        const char* name;
    };
    const Case cases[] = {
        {State::None, true, true, "none"},
        {State::Identity, true, true, "identity"},
        {State::ProfileCurves, true, false, "profile_curves"},
        {State::Other, false, false, "other"},
        {State::Unavailable, true, true, "unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StimulusFacts facts;
        // Set in the order: state, curves applied in software, note.
        facts.videoTable = {c.state, c.inSoftware, "video lookup table of screen"};
        facts.profile.calibrationCurves = c.curves;
        const VideoLookupTableFacts table = RecordedVideoTable(facts);
        EXPECT_EQ(table.state, c.name);
        EXPECT_EQ(table.profileCurves, c.curves);
        EXPECT_EQ(table.curvesInSoftware, c.inSoftware);
        EXPECT_EQ(table.note, "video lookup table of screen");
    }
    // A closed device knows nothing of any table: it must not read as "none".
    EXPECT_EQ(RecordedVideoTable(StimulusFacts{}).state, "unknown");
}

// The two matrix kinds record as "matrix" and the two table kinds as "table". A closed profile
// records "unknown", an empty hash and no curve answer, even though both were set.
TEST(StimulusRecordFacts, KeepTheProfilesKindInTheRecordsTwoWords)
{
    using Kind = StimulusFacts::Profile::Kind;
    struct Case {
        Kind kind;
        const char* recorded;
    };
    const Case cases[] = {{Kind::BuiltInSrgb, "matrix"}, {Kind::ShaperMatrix, "matrix"}, {Kind::LabTable, "table"},
        {Kind::XyzTable, "table"}, {Kind::Closed, "unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        StimulusFacts::Profile profile;
        profile.kind = c.kind;
        profile.sha256 = std::string(64, 'b');
        profile.calibrationCurves = true;
        const ProfileFacts facts = RecordedProfile(profile, "/lab/display.icc");
        EXPECT_EQ(facts.path, "/lab/display.icc");
        EXPECT_EQ(facts.kind, c.recorded);
        EXPECT_EQ(facts.sha256, c.kind == Kind::Closed ? "" : std::string(64, 'b'));
        EXPECT_EQ(facts.calibrationCurves, c.kind == Kind::Closed ? std::nullopt : std::optional<bool>(true));
    }
}

// A screen or a preview keeps the name, place and bit depth; headless and closed outputs record
// zeros and an empty name.
TEST(StimulusRecordFacts, RecordTheScreenOnlyWhereThereIsOne)
{
    using Kind = StimulusFacts::Output::Kind;
    // One output is reused across cases, with only its kind changed each time.
    StimulusFacts::Output granted;
    granted.screenName = "HDMI-1";
    granted.x = 1920;
    granted.width = 2560;
    granted.height = 1440;
    granted.depth = 30;
    granted.bitsPerChannel = 10;
    struct Case {
        Kind kind;
        const char* recorded;
        bool screen;
    };
    const Case cases[] = {{Kind::Screen, "screen", true}, {Kind::Preview, "preview", true},
        {Kind::Headless, "headless", false}, {Kind::Closed, "unknown", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        granted.kind = c.kind;
        const StimulusOutputFacts output = RecordedOutput(granted);
        EXPECT_EQ(output.kind, c.recorded);
        EXPECT_EQ(output.screenName, c.screen ? "HDMI-1" : "");
        EXPECT_EQ(output.x, c.screen ? 1920 : 0);
        EXPECT_EQ(output.bitsPerChannel, c.screen ? 10 : 0);
        EXPECT_FALSE(output.monitor) << "no X server, no EDID";
    }
}

// With nothing set, the output is a window, no screen or profile is named, white is 80 and dither
// is spatial; each variable given overrides its own value.
TEST(StimulusSettings, PassTheSettingsInForceToTheLibrary)
{
    // The settings take a profile that can be read; the library judges it.
    const TemporaryDirectory folder;
    // Written so the profile path names a file that exists and can be read.
    const std::string profile = folder / "display.icc";
    std::ofstream(profile) << "a profile\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> variables;
        StimulusConfiguration::Output output;
        std::string screen;
        std::string profile;
        double white;
        StimulusConfiguration::Dither dither;
    };
    const Case cases[] = {
        {"the built-in settings", {}, StimulusConfiguration::Output::Window, "", "", 80,
            StimulusConfiguration::Dither::Spatial},
        {"every one given",
            {{"CHROMAMATCH_STIMULUS_OUTPUT", "headless"}, {"CHROMAMATCH_STIMULUS_SCREEN", "HDMI-1"},
                {"CHROMAMATCH_STIMULUS_PROFILE", profile}, {"CHROMAMATCH_STIMULUS_WHITE", "120.5"},
                {"CHROMAMATCH_STIMULUS_DITHER", "off"}},
            StimulusConfiguration::Output::Headless, "HDMI-1", profile, 120.5, StimulusConfiguration::Dither::Off},
        {"no output", {{"CHROMAMATCH_STIMULUS_OUTPUT", "none"}}, StimulusConfiguration::Output::None, "", "", 80,
            StimulusConfiguration::Dither::Spatial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers like an environment lookup: a name not listed gives nullptr, read as unset.
        const auto environment = [&c](const char* name) -> const char* {
            for (const auto& [variable, value] : c.variables)
                if (variable == name)
                    return value.c_str();
            return nullptr;
        };
        const StimulusConfiguration configuration =
            StimulusConfigurationOf(EffectiveSettings::Resolve({}, environment));
        EXPECT_EQ(configuration.output, c.output);
        EXPECT_EQ(configuration.screen, c.screen);
        EXPECT_EQ(configuration.profilePath, c.profile);
        // 120.5 is exact in binary floating point, so exact equality holds.
        EXPECT_EQ(configuration.whiteLuminance, c.white);
        EXPECT_EQ(configuration.dither, c.dither);
    }
}

}  // namespace chromamatch
