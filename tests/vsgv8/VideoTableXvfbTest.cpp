// The video lookup table of an X screen (Xvfb, as ctest runs it): the
// library reads the gamma ramp of the stimulus screen's CRTC at vsgInit,
// never changes it, and applies the profile's calibration curves where the
// table does not. The test loads each table into its own private server.
#include "ProfileFiles.h"
#include "StimulusTestSupport.h"
#include "StimulusWindowSupport.h"
#include "fakes/StderrCapture.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/randr.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace chromamatch {

using namespace stimulus_test;

namespace {

// The CRTC of Xvfb's X screen `screen` (0 first), which drives that screen.
xcb_randr_crtc_t TheCrtc(int screen = 0)
{
    // Steps the setup's root iterator `screen` times; when the server has fewer screens, `rem`
    // reaches 0 and XCB_NONE is returned, so callers skip rather than read a wrong CRTC.
    xcb_connection_t* c = XConnection();
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && roots.rem; ++i)
        xcb_screen_next(&roots);
    if (roots.rem == 0)
        return XCB_NONE;
    const xcb_window_t root = roots.data->root;
    // XCB replies are malloc'd, so they are released with free; with a null error pointer a failed
    // request gives a null reply, which is turned into XCB_NONE below.
    std::unique_ptr<xcb_randr_get_screen_resources_current_reply_t, decltype(&free)> resources(
        xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, root), nullptr),
        &free);
    if (!resources || xcb_randr_get_screen_resources_current_crtcs_length(resources.get()) < 1)
        return XCB_NONE;
    // Only the screen's first CRTC is taken, which is enough for a screen driven by a single CRTC.
    return xcb_randr_get_screen_resources_current_crtcs(resources.get())[0];
}

using Ramp = std::vector<std::uint16_t>;  // red, green, blue, one after the other

// Returns every entry of the CRTC's gamma ramp, all red entries first, then green, then blue; a
// 256-entry ramp gives 768 values. A failed reply gives an empty ramp.
Ramp ReadRamp(xcb_randr_crtc_t crtc)
{
    xcb_connection_t* c = XConnection();
    std::unique_ptr<xcb_randr_get_crtc_gamma_reply_t, decltype(&free)> gamma(
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtc), nullptr), &free);
    if (!gamma)
        return {};
    Ramp ramp;
    // The channel order matches the layout LoadRamp builds, so the two ramps can be compared with
    // ==.
    for (const std::uint16_t* channel : {xcb_randr_get_crtc_gamma_red(gamma.get()),
             xcb_randr_get_crtc_gamma_green(gamma.get()), xcb_randr_get_crtc_gamma_blue(gamma.get())})
        ramp.insert(ramp.end(), channel, channel + gamma->size);
    return ramp;
}

// Loads a 256-entry table whose entry i is `transfer`(channel, i / 255).
void LoadRamp(xcb_randr_crtc_t crtc, const std::function<double(int, double)>& transfer)
{
    // Channel-major layout, with i / 255 so that entry 255 is exactly 1.0 and becomes 65535; for
    // identity, entry 128 becomes 128 * 257 = 32896.
    Ramp ramp;
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 256; ++i)
            ramp.push_back(static_cast<std::uint16_t>(std::lround(transfer(channel, i / 255.0) * 65535)));
    xcb_connection_t* c = XConnection();
    // Red, green and blue start at offsets 0, 256 and 512 of the one buffer. The set request has
    // no reply, but the read below is a later request on the same connection, so the server has
    // handled the set before answering.
    xcb_randr_set_crtc_gamma(c, crtc, 256, ramp.data(), ramp.data() + 256, ramp.data() + 512);
    // Fails the test if the server stores a different size or different values than were given.
    ASSERT_EQ(ReadRamp(crtc), ramp);
}

// The calibration curves of the profile the test uses.
double Curve(int channel, double x) { return channel == 0 ? std::pow(x, 0.6) : channel == 1 ? std::pow(x, 0.8) : x; }

std::string CalibratedProfile()
{
    const std::string base =
        WriteRgbProfile("xvfb-base", {0.3127, 0.3290, 1}, 2.2, false, WhiteRecord::ChromaticAdaptation);
    // The tone curves are freed only after WriteWithCalibration has returned.
    cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, 0.6), cmsBuildGamma(nullptr, 0.8), cmsBuildGamma(nullptr, 1)};
    const std::string path = WriteWithCalibration(base, "xvfb-calibrated", curves);
    for (cmsToneCurve* curve : curves)
        cmsFreeToneCurve(curve);
    return path;
}

std::string Note()
{
    // Two calls: one with no buffer gives the note's length; the second passes length + 1 so the
    // terminating null lands in the slot std::string keeps past its last character.
    std::string note(static_cast<std::size_t>(vsgxCalibrationNote(nullptr, 0)), '\0');
    vsgxCalibrationNote(note.data(), static_cast<int32_t>(note.size() + 1));
    return note;
}

}  // namespace

TEST(VideoLookupTable, IsReadAtStartUpJudgedAndLeftAsItIs)
{
    // Skips under a platform without an X connection, or an X screen without RandR CRTCs.
    const xcb_randr_crtc_t crtc = XConnection() ? TheCrtc() : XCB_NONE;
    if (crtc == XCB_NONE)
        GTEST_SKIP() << "no X server with a RandR CRTC";
    // The prefix every expected note starts with, naming the Qt screen and the CRTC number.
    const std::string where = "video lookup table of screen \"" +
        QGuiApplication::primaryScreen()->name().toStdString() + "\" (RandR CRTC " + std::to_string(crtc) + "): ";

    // state is the expected videoLookupTable value, curvesApplied whether the library applies the
    // calibration curves itself, and note the exact text vsgxCalibrationNote must return.
    struct Case {
        const char* name;
        std::function<double(int, double)> table;
        int state;
        bool curvesApplied;
        std::string note;
        bool warned;  // told to the log handler
    };
    // Only the all-zero table and the unrecognised table are reported as warnings; identity and
    // the profile's own curves are reported in the note alone.
    const Case cases[] = {
        {"all zero, as Xvfb starts: no ramps", [](int, double) { return 0.0; }, VSG_VLT_UNAVAILABLE, true,
            where +
                "no gamma ramp can be read (the X server gives a gamma ramp of 256 entries, every one 0, as a virtual "
                "server does); taken as identity; the profile's calibration curves are applied in software",
            true},
        {"identity", [](int, double x) { return x; }, VSG_VLT_IDENTITY, true,
            where + "identity; the profile's calibration curves are applied in software", false},
        {"the profile's curves, loaded by the calibration software", Curve, VSG_VLT_PROFILE_CURVES, false,
            where + "the profile's calibration curves; they are not applied a second time", false},
        {"another table (xrandr --gamma 0.8:1:1)",
            [](int channel, double x) { return channel == 0 ? std::pow(x, 1 / 0.8) : x; }, VSG_VLT_OTHER, true,
            where +
                "neither identity nor the profile's calibration curves (up to 20.9 steps from identity, 67.3 from the "
                "curves); it is left as it is and taken as identity, so the colours shown are off by what it does; the "
                "profile's calibration curves are applied in software",
            true},
    };

    // The settings and the profile are shared by all cases; only the loaded table changes between
    // them.
    ClearSettings();
    SetProfile(CalibratedProfile());
    SetDither(VSGX_DITHER_OFF);
    // Drawn as palette entry 1 in an oval, with dithering off so the centre pixel gives one level
    // per channel.
    const double colour[3] = {0.3, 0.5, 0.8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table must be in place before vsgInit, which is when the library reads it; the
        // read-back copy is kept to check that the library leaves it unchanged.
        LoadRamp(crtc, c.table);
        const Ramp loaded = ReadRamp(crtc);
        // Both are created after the table is loaded, so they record only what vsgInit, the
        // drawing and vsgxClose produce.
        const LogRecorder log;
        StderrCapture stderrText;
        ASSERT_EQ(vsgInit(""), 0);
        ASSERT_EQ(vsgPaletteWrite(colour, 1, 1), 0);
        ASSERT_EQ(vsgSetPen1(1), 0);
        ASSERT_EQ(vsgDrawOval(0, 0, 100, 100), 0);
        ASSERT_EQ(vsgSetDisplayPage(0), 0);
        QCoreApplication::processEvents();

        const VsgxStatus status = Status();
        EXPECT_EQ(status.windowed, 1);
        EXPECT_EQ(status.videoLookupTable, c.state);
        EXPECT_EQ(status.calibrationCurves, 1);
        EXPECT_EQ(status.curvesInSoftware, c.curvesApplied ? 1 : 0);
        EXPECT_EQ(Note(), c.note);
        std::uint8_t shown[3] = {0, 0, 0};
        // The centre of the page lies inside the 100-pixel oval drawn at (0, 0).
        ASSERT_EQ(vsgxDisplayedPixel(status.width / 2, status.height / 2, shown), 1);
        for (int channel = 0; channel < 3; ++channel) {
            // With the curves applied, red 0.3 becomes 0.3^0.6 ≈ 0.486 and green 0.5 becomes
            // 0.5^0.8 ≈ 0.574; blue's curve is the identity, so 0.8 stays 0.8.
            const double received = c.curvesApplied ? Curve(channel, colour[channel]) : colour[channel];
            EXPECT_TRUE(IsNearestLevel(shown[channel], received, 255)) << "channel " << channel;
        }
        // Closing comes before the log and ramp checks, so anything logged by the close is counted
        // and the table is compared after the library has let go of the screen.
        vsgxClose();
        const std::vector<LogRecorder::Entry> told{{VSGX_LOG_WARNING, c.note}};
        // A warned case must log exactly one warning whose text is the note itself; every other
        // case must log nothing.
        EXPECT_EQ(log.Entries(), c.warned ? told : std::vector<LogRecorder::Entry>{});
        EXPECT_EQ(stderrText.Text(), "") << "the library prints nothing";
        EXPECT_EQ(ReadRamp(crtc), loaded) << "the library changed the table";
    }
}

// The calibration software's own loader: ArgyllCMS's dispwin loads a
// profile's calibration curves into the X server's table as a lab's session
// set-up does (dispwin -c clears it).
TEST(VideoLookupTable, CurvesThatTheCalibrationSoftwareLoadedAreNotAppliedTwice)
{
    const xcb_randr_crtc_t crtc = XConnection() ? TheCrtc() : XCB_NONE;
    if (crtc == XCB_NONE)
        GTEST_SKIP() << "no X server with a RandR CRTC";
    // The shell's `command -v` succeeds only when dispwin is on the PATH.
    if (std::system("command -v dispwin >/dev/null") != 0)
        GTEST_SKIP() << "ArgyllCMS is not installed (scripts/install-deps installs it)";

    // Green is affine rather than a power, so the curves cannot be simple gammas; at x = 0.5 red
    // gives about 0.707, green 0.5 and blue about 0.406.
    const auto calibration = [](int channel, double x) {
        return channel == 0 ? std::pow(x, 0.6) : channel == 1 ? 0.05 + 0.9 * x : std::pow(x, 1.3);
    };
    // Version 2: ArgyllCMS 2.3 reads no ICC v4 profile.
    const std::string base =
        WriteRgbProfile("argyll-base", {0.3127, 0.3290, 1}, 2.2, false, WhiteRecord::MediaWhiteOnly);
    cmsToneCurve* curves[3];
    for (int channel = 0; channel < 3; ++channel) {
        // 1024 samples at i / 1023, so both ends, 0 and 1, are sampled exactly.
        float samples[1024];
        for (int i = 0; i < 1024; ++i)
            samples[i] = static_cast<float>(calibration(channel, i / 1023.0));
        curves[channel] = cmsBuildTabulatedToneCurveFloat(nullptr, 1024, samples);
    }
    const std::string profile = WriteWithCalibration(base, "argyll-calibrated", curves);
    for (cmsToneCurve* curve : curves)
        cmsFreeToneCurve(curve);

    struct Case {
        const char* name;
        std::string load;
        int state;
        bool curvesApplied;
    };
    const Case cases[] = {
        {"dispwin loads the profile's curves", "dispwin -d 1 '" + profile + "'", VSG_VLT_PROFILE_CURVES, false},
        {"dispwin -c clears the table", "dispwin -d 1 -c", VSG_VLT_IDENTITY, true},
    };
    ClearSettings();
    SetProfile(profile);
    SetDither(VSGX_DITHER_OFF);
    const double colour[3] = {0.3, 0.5, 0.8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // dispwin's output is discarded; the load must succeed before vsgInit reads the table.
        ASSERT_EQ(std::system((c.load + " >/dev/null 2>&1").c_str()), 0);
        ASSERT_EQ(vsgInit(""), 0);
        ASSERT_EQ(vsgPaletteWrite(colour, 1, 1), 0);
        ASSERT_EQ(vsgSetPen1(1), 0);
        ASSERT_EQ(vsgDrawOval(0, 0, 100, 100), 0);
        const VsgxStatus status = Status();
        // The note is printed on failure to show how the library judged the table.
        EXPECT_EQ(status.videoLookupTable, c.state) << Note();
        EXPECT_EQ(status.calibrationCurves, 1);
        EXPECT_EQ(status.curvesInSoftware, c.curvesApplied ? 1 : 0);
        std::uint8_t shown[3] = {0, 0, 0};
        ASSERT_EQ(vsgxDisplayedPixel(status.width / 2, status.height / 2, shown), 1);
        for (int channel = 0; channel < 3; ++channel) {
            const double received = c.curvesApplied ? calibration(channel, colour[channel]) : colour[channel];
            EXPECT_TRUE(IsNearestLevel(shown[channel], received, 255)) << "channel " << channel;
        }
        vsgxClose();
    }
}

// A virtual server of two X screens (XVFB_SECOND_SIZE), the stimulus on the
// second: its table is read from the second screen's own CRTC, and judged
// as on one screen, Xvfb's ramp of zeros as no table at all.
TEST(VideoLookupTableOnTwoScreens, TheStimulusScreensOwnTableIsJudged)
{
    // Uses the second X screen's CRTC, and also needs Qt to see a second screen for the stimulus.
    const xcb_randr_crtc_t crtc = XConnection() ? TheCrtc(1) : XCB_NONE;
    if (crtc == XCB_NONE || QGuiApplication::screens().size() < 2)
        GTEST_SKIP() << "no X server with a second screen and its RandR CRTC";
    // Zero, identity, then zero again, so each vsgInit must judge the table loaded just before it
    // rather than one seen earlier.
    const struct {
        const char* name;
        std::function<double(int, double)> table;
        int state;
    } cases[] = {
        {"all zero, as Xvfb starts", [](int, double) { return 0.0; }, VSG_VLT_UNAVAILABLE},
        {"identity", [](int, double x) { return x; }, VSG_VLT_IDENTITY},
        {"all zero again", [](int, double) { return 0.0; }, VSG_VLT_UNAVAILABLE},
    };
    ClearSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadRamp(crtc, c.table);
        StderrCapture stderrText;
        ASSERT_EQ(vsgInit(""), 0);
        const VsgxStatus status = Status();
        EXPECT_EQ(status.videoLookupTable, c.state) << Note();
        // The second screen's own CRTC, not the first's.
        EXPECT_NE(Note().find("(RandR CRTC " + std::to_string(crtc) + ")"), std::string::npos) << Note();
        // Only an unavailable table carries the explanation of the all-zero ramp.
        if (c.state == VSG_VLT_UNAVAILABLE) {
            EXPECT_NE(Note().find("every one 0, as a virtual server does"), std::string::npos) << Note();
        }
        // Closing each time makes the next vsgInit read the table again.
        vsgxClose();
    }
}

}  // namespace chromamatch
