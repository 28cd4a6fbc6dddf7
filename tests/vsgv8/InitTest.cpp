#include "ProfileFiles.h"
#include "StimulusTestSupport.h"
#include "fakes/StderrCapture.h"
#include "fakes/TemporaryDirectory.h"

#include <filesystem>
#include <fstream>

namespace chromamatch {

using namespace stimulus_test;

namespace {

class Init : public HeadlessLibrary {};

}  // namespace

TEST_F(Init, RefusesWhatCannotWorkAndNamesTheCause)
{
    const TemporaryDirectory dir;
    const std::filesystem::path text = dir.Path() / "not-a-profile.icc";
    std::ofstream(text) << "this is not an ICC profile\n";
    const std::string grey = WriteGreyProfile("grey");
    const std::string scanner = WriteSrgbAsClass("scanner", cmsSigInputClass);
    // Half of D50 in u1Fixed15 (0x8000 is 1.0) at full drive of each channel.
    const auto additive = [](int r, int g, int b) {
        return std::array<double, 3>{
            0.16 * r + 0.12 * g + 0.07 * b, 0.08 * r + 0.25 * g + 0.03 * b, 0.01 * r + 0.04 * g + 0.36 * b};
    };
    const std::string inverseOnly = WriteTableProfile("inverse-only", cmsSigBToA0Tag, additive);
    const std::string blind =
        WriteTableProfile("blue-blind", cmsSigAToB0Tag, [&additive](int r, int g, int) { return additive(r, g, 0); });

    struct Case {
        const char* name;
        const char* output;
        const char* profile;
        const char* white;
        int32_t result;
        std::string message;
        const char* dither = nullptr;
    };
    const Case cases[] = {
        {"output none", "none", nullptr, nullptr, VSG_ERR_OUTPUT, "CHROMAMATCH_STIMULUS_OUTPUT is \"none\""},
        {"unknown output", "hdmi", nullptr, nullptr, VSG_ERR_SETTINGS,
            "CHROMAMATCH_STIMULUS_OUTPUT is \"hdmi\"; it must be window, headless or none"},
        {"window output without an application", "window", nullptr, nullptr, VSG_ERR_OUTPUT,
            "needs the program's QGuiApplication"},
        {"missing profile", "headless", "/nonexistent/monitor.icc", nullptr, VSG_ERR_PROFILE,
            "CHROMAMATCH_STIMULUS_PROFILE: cannot read the ICC profile \"/nonexistent/monitor.icc\""},
        {"profile that is not ICC", "headless", text.c_str(), nullptr, VSG_ERR_PROFILE,
            "cannot read the ICC profile \"" + text.string() + "\""},
        {"grey profile", "headless", grey.c_str(), nullptr, VSG_ERR_PROFILE, "is not an RGB profile"},
        {"scanner profile", "headless", scanner.c_str(), nullptr, VSG_ERR_PROFILE,
            "the ICC profile \"" + scanner + "\" is not a display (or output) profile"},
        {"profile with only an inverse table", "headless", inverseOnly.c_str(), nullptr, VSG_ERR_PROFILE,
            "the ICC profile \"" + inverseOnly + "\" has no forward transform"},
        {"forward table blind to blue", "headless", blind.c_str(), nullptr, VSG_ERR_PROFILE,
            "the ICC profile \"" + blind + "\" has a forward table that is not monotone enough to be inverted"},
        {"white luminance a word", "headless", nullptr, "bright", VSG_ERR_SETTINGS,
            "CHROMAMATCH_STIMULUS_WHITE is \"bright\""},
        {"white luminance zero", "headless", nullptr, "0", VSG_ERR_SETTINGS, "CHROMAMATCH_STIMULUS_WHITE is \"0\""},
        {"white luminance negative", "headless", nullptr, "-80", VSG_ERR_SETTINGS, "is \"-80\""},
        {"white luminance with a unit", "headless", nullptr, "80cd", VSG_ERR_SETTINGS, "is \"80cd\""},
        {"white luminance with a blank", "headless", nullptr, " 80", VSG_ERR_SETTINGS, "is \" 80\""},
        {"white luminance infinite", "headless", nullptr, "inf", VSG_ERR_SETTINGS, "is \"inf\""},
        {"white luminance not a number", "headless", nullptr, "nan", VSG_ERR_SETTINGS, "is \"nan\""},
        {"unknown dither", "headless", nullptr, nullptr, VSG_ERR_SETTINGS,
            "CHROMAMATCH_STIMULUS_DITHER is \"ordered\"; it must be spatial or off", "ordered"},
        {"dither in capitals", "headless", nullptr, nullptr, VSG_ERR_SETTINGS, "CHROMAMATCH_STIMULUS_DITHER is \"OFF\"",
            "OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        setenv("CHROMAMATCH_STIMULUS_OUTPUT", c.output, 1);
        if (c.profile)
            setenv("CHROMAMATCH_STIMULUS_PROFILE", c.profile, 1);
        if (c.white)
            setenv("CHROMAMATCH_STIMULUS_WHITE", c.white, 1);
        if (c.dither)
            setenv("CHROMAMATCH_STIMULUS_DITHER", c.dither, 1);
        StderrCapture capture;
        EXPECT_EQ(vsgInit(""), c.result);
        const std::string message = capture.Text();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(message.rfind("vsgv8: cannot open the stimulus display: ", 0), 0u) << message;
        EXPECT_EQ(Status().open, 0);
    }
    std::filesystem::remove(text);
    std::filesystem::remove(grey);
}

TEST_F(Init, ReadsTheWhiteLuminanceAsADecimalNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{nullptr, 80}, {"", 80}, {"120", 120}, {"1e2", 100}, {"0.5", 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "unset");
        if (c.text)
            setenv("CHROMAMATCH_STIMULUS_WHITE", c.text, 1);
        else
            unsetenv("CHROMAMATCH_STIMULUS_WHITE");
        ASSERT_EQ(vsgInit(""), 0);
        EXPECT_EQ(Status().whiteLuminance, c.value);
    }
}

TEST_F(Init, TakesNoOptions)
{
    StderrCapture capture;
    EXPECT_EQ(vsgInit("fast"), VSG_ERR_SETTINGS);
    EXPECT_NE(capture.Text().find("\"fast\""), std::string::npos);
    EXPECT_EQ(Status().open, 0);
    EXPECT_EQ(vsgInit(nullptr), 0) << "a null address is taken as no options";
}

TEST_F(Init, StartsFromACleanDeviceEveryTime)
{
    // Calls before vsgInit and after vsgxClose return 0 and leave no trace.
    const double colour[3] = {0.3, 0.3, 13};
    const auto everyCall = [&] {
        EXPECT_EQ(vsgSetColourSpace(0), 0);
        EXPECT_EQ(vsgSetDrawPage(256, 1, 5), 0);
        EXPECT_EQ(vsgPaletteSet(1, 255, colour), 0);
        EXPECT_EQ(vsgPaletteWrite(colour, 1, 1), 0);
        EXPECT_EQ(vsgSetPen1(1), 0);
        EXPECT_EQ(vsgDrawOval(0, 0, 935, 935), 0);
        EXPECT_EQ(vsgSetDisplayPage(1), 0);
    };
    const auto outOfRange = [] {
        // Nothing is there to refuse them, and nothing is read.
        EXPECT_EQ(vsgSetPen1(999), 0);
        EXPECT_EQ(vsgPaletteWrite(nullptr, -4, 1000), 0);
    };
    const auto expectFresh = [] {
        const VsgxStatus s = Status();
        EXPECT_EQ(s.open, 1);
        EXPECT_EQ(s.colourSpace, VSG_CS_MONITOR_RGB);
        EXPECT_EQ(s.drawPage, 0);
        EXPECT_EQ(s.displayPage, 0);
        EXPECT_EQ(s.pen1, 0);
        EXPECT_EQ(s.clipCount, 0);
        EXPECT_EQ(PaletteColour(1), (std::array<double, 3>{0, 0, 0}));
        EXPECT_EQ(vsgxDisplayedPixel(512, 384, nullptr), 0);
    };

    everyCall();
    outOfRange();
    EXPECT_EQ(Status().open, 0);
    Open();
    expectFresh();

    everyCall();  // now on the open device
    EXPECT_EQ(Status().displayPage, 1);
    vsgxClose();
    everyCall();
    outOfRange();
    EXPECT_EQ(Status().open, 0);
    Open();
    expectFresh();
}

}  // namespace chromamatch
