#include "vsgv8/StimulusTestSupport.h"

#include "fakes/StderrCapture.h"
#include "record/ColourTriple.h"
#include "stimulus/VsgStimulusDevice.h"

#include "fakes/TemporaryDirectory.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace chromamatch {

using namespace stimulus_test;

namespace {

std::string ColourAt(const ColourTriple& c)
{
    char text[200];
    std::snprintf(text, sizeof text, "%p {%.17g, %.17g, %.17g}", static_cast<const void*>(&c), c.x, c.y, c.luminance);
    return text;
}

StimulusConfiguration Headless()
{
    StimulusConfiguration configuration;
    configuration.output = StimulusConfiguration::Output::Headless;
    return configuration;
}

class VsgStimulusDeviceTest : public HeadlessLibrary {
protected:
    // As the experiment's record holds it: the device reads it at its address.
    ColourTriple pointerColour{0, 0, StimulusLuminance};
    VsgStimulusDevice device{Headless()};
};

}  // namespace

TEST_F(VsgStimulusDeviceTest, MakesTheOriginalCallsInOrderWithTheAddressOfThePointerColour)
{
    vsgxLogCalls(1);
    ASSERT_GE(device.OpenStimulusDevice(), 0);
    device.ConfigureStimulusDevice();
    pointerColour.x = 0.3127;
    pointerColour.y = 0.329;
    device.ShowStimulusColour(pointerColour);

    // The library logs the colours it read at the address, so this also
    // shows x, y and the luminance at offsets 0, 8 and 16.
    const std::string colour = ColourAt(pointerColour);
    EXPECT_EQ(CallLog(),
        "vsgInit(\"\")\n"
        "vsgSetColourSpace(0)\n"
        "vsgSetDrawPage(256, 0, 0)\n"
        "vsgPaletteSet(1, 255, " +
            colour +
            ")\n"
            "vsgPaletteWrite(" +
            colour +
            ", 1, 1)\n"
            "vsgSetPen1(1)\n"
            "vsgDrawOval(0, 0, 935, 935)\n"
            "vsgSetDisplayPage(0)\n");
}

TEST_F(VsgStimulusDeviceTest, LeavesTheDiscOnTheDisplayedPageInTheLatestColour)
{
    ASSERT_GE(device.OpenStimulusDevice(), 0);
    device.ConfigureStimulusDevice();
    const VsgxStatus status = Status();
    ASSERT_EQ(status.width, 1024);
    ASSERT_EQ(status.height, 768);

    struct Case {
        ColourTriple colour;
        bool shownExactly;  // by the built-in sRGB monitor
    };
    const Case cases[] = {{{0.3127, 0.329, StimulusLuminance}, true}, {{0.25, 0.45, StimulusLuminance}, false},
        {{0.45, 0.35, StimulusLuminance}, true}};
    for (const auto& [c, shownExactly] : cases) {
        SCOPED_TRACE(c.x);
        pointerColour = c;
        EXPECT_EQ(device.ShowStimulusColour(pointerColour), shownExactly);

        const std::array<double, 3> entry = PaletteColour(1);
        EXPECT_EQ(entry, (std::array<double, 3>{c.x, c.y, c.luminance}));
        EXPECT_EQ(Status().colourSpace, VSG_CS_CIE1931);
        EXPECT_EQ(Status().pen1, 1);
        EXPECT_EQ(Status().displayPage, 0);
        // The 935-pixel disc: centre and the clipped top and bottom rows in
        // palette entry 1, the corners in the background entry 0.
        for (const auto& [column, row] : {std::pair{512, 384}, {512, 0}, {512, 767}}) {
            EXPECT_EQ(vsgxDisplayedPixel(column, row, nullptr), 1);
            EXPECT_TRUE(ShowsEntry(DisplayedColour(column, row), 1));
        }
        for (const auto& [column, row] : {std::pair{0, 0}, {1023, 767}})
            EXPECT_EQ(vsgxDisplayedPixel(column, row, nullptr), 0);
    }
    EXPECT_NE(ScreenColour(1), 0u);
}

TEST_F(VsgStimulusDeviceTest, OpenIsNegativeWhenTheLibraryCannotBeUsedAndTellsWhy)
{
    const TemporaryDirectory dir;
    const std::string text = (dir.Path() / "not-a-profile.icc").string();
    std::ofstream(text) << "this is not an ICC profile\n";
    struct Case {
        const char* name;
        StimulusConfiguration configuration;
        std::string cause;  // the beginning of LastError()
    };
    StimulusConfiguration none = Headless();
    none.output = StimulusConfiguration::Output::None;
    StimulusConfiguration missing = Headless();
    missing.profilePath = "/nonexistent/display.icc";
    StimulusConfiguration notIcc = Headless();
    notIcc.profilePath = text;
    StimulusConfiguration dark = Headless();
    dark.whiteLuminance = 0;
    const Case cases[] = {
        {"no output", none, "the output is \"none\": there is no stimulus display"},
        {"a missing profile", missing,
            "cannot read the ICC profile \"/nonexistent/display.icc\": No such file or directory"},
        {"a file that is no profile", notIcc, "cannot read the ICC profile \"" + text + "\""},
        {"a white without light", dark, "the white luminance is 0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VsgStimulusDevice refused(c.configuration);
        StderrCapture capture;
        EXPECT_LT(refused.OpenStimulusDevice(), 0);
        EXPECT_EQ(capture.Text(), "");
        EXPECT_EQ(refused.LastError().rfind(c.cause, 0), 0u) << refused.LastError();
        EXPECT_EQ(Status().open, 0);
        const StimulusFacts facts = refused.Facts();
        EXPECT_EQ(facts.output.kind, StimulusFacts::Output::Kind::Closed);
        EXPECT_EQ(facts.profile.kind, StimulusFacts::Profile::Kind::Closed);
        EXPECT_EQ(facts.videoTable.state, StimulusFacts::VideoTable::State::Unknown);
    }
}

TEST_F(VsgStimulusDeviceTest, OpensWithItsConfigurationAndReportsWhatItWasGranted)
{
    const std::string profile = std::string(STIMULUS_TEST_PROFILES) + "/xyz-clut-vcgt.icc";
    struct Case {
        const char* name;
        std::string profilePath;
        double white;
        StimulusConfiguration::Dither dither;
        StimulusFacts::Profile::Kind kind;
        bool curves;
    };
    const Case cases[] = {
        {"the built-in profile, dithered", "", 80, StimulusConfiguration::Dither::Spatial,
            StimulusFacts::Profile::Kind::BuiltInSrgb, false},
        {"a table profile with curves, no dither", profile, 120.5, StimulusConfiguration::Dither::Off,
            StimulusFacts::Profile::Kind::XyzTable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StimulusConfiguration configuration = Headless();
        configuration.profilePath = c.profilePath;
        configuration.whiteLuminance = c.white;
        configuration.dither = c.dither;
        VsgStimulusDevice opened(configuration);
        ASSERT_EQ(opened.OpenStimulusDevice(), 0) << opened.LastError();
        EXPECT_EQ(Status().whiteLuminance, c.white);
        const StimulusFacts facts = opened.Facts();
        EXPECT_EQ(facts.libraryVersion, "2.1.0");
        EXPECT_EQ(facts.output.kind, StimulusFacts::Output::Kind::Headless);
        EXPECT_EQ(facts.output.dither, c.dither == StimulusConfiguration::Dither::Spatial);
        EXPECT_EQ(facts.profile.kind, c.kind);
        EXPECT_EQ(facts.profile.deviceClass, "display");
        EXPECT_EQ(facts.profile.sha256.size(), c.profilePath.empty() ? 0u : 64u);
        EXPECT_EQ(facts.profile.calibrationCurves, c.curves);
        // In memory there is no card table; the library applies the curves.
        EXPECT_EQ(facts.videoTable.state, StimulusFacts::VideoTable::State::None);
        EXPECT_EQ(facts.videoTable.curvesInSoftware, c.curves);
        EXPECT_EQ(facts.videoTable.note, "");
    }
}

// A colour the library refuses (y = 0 at a positive luminance) after start-up
// is reported once, not at every move; the next valid colour is shown.
TEST_F(VsgStimulusDeviceTest, ARefusedCallAfterStartUpIsReportedOnce)
{
    ASSERT_GE(device.OpenStimulusDevice(), 0);
    device.ConfigureStimulusDevice();
    StderrCapture capture;
    const ColourTriple refused{0.3, 0.0, StimulusLuminance};
    device.ShowStimulusColour(refused);
    device.ShowStimulusColour(refused);
    const std::string logged = capture.Text();

    EXPECT_NE(logged.find("refused vsgPaletteSet (code -5)"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("refused"), logged.rfind("refused")) << logged;
    pointerColour = {0.3127, 0.329, StimulusLuminance};
    device.ShowStimulusColour(pointerColour);
    EXPECT_EQ(PaletteColour(1), (std::array<double, 3>{0.3127, 0.329, StimulusLuminance}));
}

}  // namespace chromamatch
