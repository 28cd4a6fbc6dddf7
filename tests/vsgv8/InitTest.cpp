#include "ProfileFiles.h"
#include "StimulusTestSupport.h"
#include "fakes/StderrCapture.h"
#include "fakes/TemporaryDirectory.h"

#include <QCryptographicHash>

#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>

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
        int32_t output;
        std::string profile;
        int32_t result;
        std::string message;  // the last error's text, whole
    };
    const Case cases[] = {
        {"output none", VSGX_OUTPUT_NONE, "", VSG_ERR_OUTPUT, "the output is \"none\": there is no stimulus display"},
        {"window output without an application", VSGX_OUTPUT_WINDOW, "", VSG_ERR_OUTPUT,
            "the window output needs the program's QGuiApplication, and there is none"},
        {"missing profile", VSGX_OUTPUT_HEADLESS, "/nonexistent/monitor.icc", VSG_ERR_PROFILE,
            "cannot read the ICC profile \"/nonexistent/monitor.icc\": No such file or directory"},
        {"a folder for a profile", VSGX_OUTPUT_HEADLESS, dir.Path().string(), VSG_ERR_PROFILE,
            "cannot read the ICC profile \"" + dir.Path().string() + "\""},
        {"profile that is not ICC", VSGX_OUTPUT_HEADLESS, text.string(), VSG_ERR_PROFILE,
            "cannot read the ICC profile \"" + text.string() + "\""},
        {"grey profile", VSGX_OUTPUT_HEADLESS, grey, VSG_ERR_PROFILE,
            "the ICC profile \"" + grey + "\" is not an RGB profile"},
        {"scanner profile", VSGX_OUTPUT_HEADLESS, scanner, VSG_ERR_PROFILE,
            "the ICC profile \"" + scanner +
                "\" is not a display (or output) profile, so it does not describe what a monitor shows"},
        {"profile with only an inverse table", VSGX_OUTPUT_HEADLESS, inverseOnly, VSG_ERR_PROFILE,
            "the ICC profile \"" + inverseOnly + "\" has no forward transform"},
        {"forward table blind to blue", VSGX_OUTPUT_HEADLESS, blind, VSG_ERR_PROFILE,
            "the ICC profile \"" + blind + "\" has a forward table that is not monotone enough to be inverted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        SetOutput(c.output);
        SetProfile(c.profile);
        const LogRecorder log;
        StderrCapture capture;
        EXPECT_EQ(vsgInit(""), c.result);
        const std::string message = LastError();
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        EXPECT_EQ(log.Entries(), (std::vector<LogRecorder::Entry>{{VSGX_LOG_ERROR, message}}));
        EXPECT_EQ(capture.Text(), "") << "the library prints nothing";
        EXPECT_EQ(Status().open, 0);
    }
    std::filesystem::remove(text);
    std::filesystem::remove(grey);
}

TEST_F(Init, RefusesAConfigurationOutOfRangeAndKeepsTheOneBefore)
{
    VsgxConfiguration defaults{};
    ASSERT_EQ(vsgxDefaultConfiguration(&defaults), 0);
    EXPECT_EQ(defaults.output, VSGX_OUTPUT_WINDOW);
    EXPECT_EQ(defaults.whiteLuminance, VSGX_DEFAULT_WHITE_LUMINANCE);
    EXPECT_EQ(defaults.dither, VSGX_DITHER_SPATIAL);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int32_t output;
        double white;
        int32_t dither;
        const char* message;
    };
    const Case cases[] = {
        {"unknown output", 3, 80, VSGX_DITHER_SPATIAL,
            "the output is 3; it must be VSGX_OUTPUT_WINDOW, VSGX_OUTPUT_HEADLESS or VSGX_OUTPUT_NONE"},
        {"negative output", -1, 80, VSGX_DITHER_SPATIAL, "the output is -1;"},
        {"white luminance zero", VSGX_OUTPUT_HEADLESS, 0, VSGX_DITHER_SPATIAL,
            "the white luminance is 0; it must be the monitor's white luminance in cd/m2, a number above 0"},
        {"white luminance negative", VSGX_OUTPUT_HEADLESS, -80, VSGX_DITHER_SPATIAL, "the white luminance is -80;"},
        {"white luminance infinite", VSGX_OUTPUT_HEADLESS, infinity, VSGX_DITHER_SPATIAL,
            "the white luminance is inf;"},
        {"white luminance not a number", VSGX_OUTPUT_HEADLESS, nan, VSGX_DITHER_SPATIAL, "the white luminance is nan;"},
        {"unknown dither", VSGX_OUTPUT_HEADLESS, 80, 2,
            "the dither is 2; it must be VSGX_DITHER_SPATIAL or VSGX_DITHER_OFF"},
    };
    SetWhite(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VsgxConfiguration given{c.output, nullptr, nullptr, c.white, c.dither};
        EXPECT_EQ(vsgxConfigure(&given), VSG_ERR_SETTINGS);
        EXPECT_EQ(LastError().rfind(c.message, 0), 0u) << LastError();
        Open();
        EXPECT_EQ(Status().whiteLuminance, 120) << "the configuration before stays";
        EXPECT_EQ(LastError(), "") << "an open device has no error";
    }
    EXPECT_EQ(vsgxConfigure(nullptr), VSG_ERR_ARGUMENT);
}

TEST_F(Init, TakesItsConfigurationAtTheNextOpening)
{
    SetWhite(120);
    Open();
    SetWhite(95);
    EXPECT_EQ(Status().whiteLuminance, 120) << "the open device keeps its own";
    Open();
    EXPECT_EQ(Status().whiteLuminance, 95);
}

TEST_F(Init, ReadsTheProfileFileOnceAndReportsWhatItLoaded)
{
    const std::string matrix =
        WriteRgbProfile("facts-matrix", {0.3127, 0.3290, 1}, 2.2, false, WhiteRecord::ChromaticAdaptation);
    const std::string v2 =
        WriteRgbProfile("facts-v2-9300k", {0.2848, 0.2932, 1}, 2.2, false, WhiteRecord::MediaWhiteOnly);
    const std::string lab = std::string(VSGV8_TEST_PROFILES) + "/lab-clut.icc";
    const std::string xyz = std::string(VSGV8_TEST_PROFILES) + "/xyz-clut-vcgt.icc";
    const auto sha256 = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    };
    struct Case {
        const char* name;
        std::string path;
        int32_t kind;
        std::string sha256;
        bool curves;
        double whiteX, whiteY;  // the media white point tag's; 0: not checked
    };
    // Version 4 profiles hold D50 as their media white; version 2 ones the
    // monitor's own white.
    const double d50x = 0.3457, d50y = 0.3585;
    const Case cases[] = {
        {"built-in sRGB", "", VSGX_PROFILE_BUILT_IN_SRGB, "", false, d50x, d50y},
        {"matrix and curves", matrix, VSGX_PROFILE_SHAPER_MATRIX, sha256(matrix), false, d50x, d50y},
        {"version 2, a 9300 K white", v2, VSGX_PROFILE_SHAPER_MATRIX, sha256(v2), false, 0.2848, 0.2932},
        {"Lab table", lab, VSGX_PROFILE_LAB_TABLE, sha256(lab), false, 0, 0},
        {"XYZ table with calibration curves", xyz, VSGX_PROFILE_XYZ_TABLE, sha256(xyz), true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfile(c.path);
        Open();
        VsgxProfileFacts facts{};
        ASSERT_EQ(vsgxGetProfileFacts(&facts), 0);
        EXPECT_EQ(facts.kind, c.kind);
        EXPECT_EQ(std::string(facts.sha256), c.sha256);
        EXPECT_EQ(std::string(facts.deviceClass), "display");
        EXPECT_NE(std::string(facts.description), "");
        EXPECT_EQ(facts.calibrationCurves, c.curves ? 1 : 0);
        // The tag is an s15.16 XYZ: x, y good to about 1e-4.
        if (c.whiteX > 0) {
            EXPECT_NEAR(facts.whiteX, c.whiteX, 2e-4);
            EXPECT_NEAR(facts.whiteY, c.whiteY, 2e-4);
        } else {
            EXPECT_GT(facts.whiteX, 0);
            EXPECT_GT(facts.whiteY, 0);
        }
        EXPECT_TRUE(std::regex_match(facts.created, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << facts.created;
    }
    EXPECT_EQ(std::string(VsgxProfileFacts{}.description), "");

    // Written over once the device is open: the facts stay those of the
    // bytes in use.
    const std::string copy = (std::filesystem::path(matrix).parent_path() / "facts-copy.icc").string();
    std::filesystem::copy_file(matrix, copy, std::filesystem::copy_options::overwrite_existing);
    SetProfile(copy);
    Open();
    std::filesystem::copy_file(lab, copy, std::filesystem::copy_options::overwrite_existing);
    VsgxProfileFacts facts{};
    ASSERT_EQ(vsgxGetProfileFacts(&facts), 0);
    EXPECT_EQ(std::string(facts.sha256), sha256(matrix));
    EXPECT_EQ(facts.kind, VSGX_PROFILE_SHAPER_MATRIX);
    std::filesystem::remove(copy);

    vsgxClose();
    ASSERT_EQ(vsgxGetProfileFacts(&facts), 0);
    EXPECT_EQ(facts.kind, VSGX_PROFILE_CLOSED);
    EXPECT_EQ(std::string(facts.sha256), "");
    EXPECT_EQ(std::string(facts.created), "");
    EXPECT_EQ(facts.whiteX, 0);
}

TEST_F(Init, ReportsTheHeadlessOutputAndItsDither)
{
    for (const int32_t dither : {VSGX_DITHER_SPATIAL, VSGX_DITHER_OFF}) {
        SCOPED_TRACE(dither);
        SetDither(dither);
        Open();
        VsgxOutputFacts facts{};
        ASSERT_EQ(vsgxGetOutputFacts(&facts), 0);
        EXPECT_EQ(facts.kind, VSGX_SHOWN_HEADLESS);
        EXPECT_EQ(std::string(facts.screenName), "");
        EXPECT_EQ(facts.bitsPerChannel, 0);
        EXPECT_EQ(facts.dither, dither);
    }
    vsgxClose();
    VsgxOutputFacts facts{};
    ASSERT_EQ(vsgxGetOutputFacts(&facts), 0);
    EXPECT_EQ(facts.kind, VSGX_SHOWN_CLOSED);
    EXPECT_EQ(vsgxGetOutputFacts(nullptr), VSG_ERR_ARGUMENT);
}

TEST_F(Init, IsSilentWithoutALogHandlerAndTellsTheOneSet)
{
    SetOutput(VSGX_OUTPUT_NONE);
    {
        StderrCapture capture;
        EXPECT_EQ(vsgInit(""), VSG_ERR_OUTPUT);
        EXPECT_EQ(capture.Text(), "");
    }
    EXPECT_EQ(LastError(), "the output is \"none\": there is no stimulus display");
    char cut[8];
    EXPECT_EQ(vsgxLastError(cut, sizeof cut), static_cast<int32_t>(LastError().size()));
    EXPECT_EQ(std::string(cut), "the out") << "truncated, zero-terminated";

    const LogRecorder log;
    EXPECT_EQ(vsgInit("fast"), VSG_ERR_SETTINGS);
    EXPECT_EQ(log.Entries(),
        (std::vector<LogRecorder::Entry>{{VSGX_LOG_ERROR, "vsgInit takes no option, and \"fast\" was given"}}));
    EXPECT_EQ(vsgxVersion(), VSGV8_VERSION);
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
