/*
 * Checks how the library turns a palette colour into monitor RGB: CIE 1931 chromaticity and
 * luminance through the built-in sRGB or a written profile, or monitor RGB taken as given. Each
 * test opens the headless library, picks a colour space, writes palette entries and reads back the
 * stored RGB, the clip count or the displayed pixel. A profile written for a case is set before
 * vsgInit and removed afterwards, and the profile and white are put back to their defaults for
 * later opens.
 */
#include "ProfileFiles.h"
#include "StimulusTestSupport.h"

#include <cstring>
#include <filesystem>

namespace chromamatch {

using namespace stimulus_test;

namespace {

// sRGB's luminance coefficients, the Y of each primary at RGB 1 relative to
// white (IEC 61966-2-1 primaries and D65).
constexpr double RedY = 0.2126390;
// The three coefficients sum to 1.0000000, so each primary at its share of the white luminance
// drives one channel to exactly 1.
constexpr double GreenY = 0.7151687;
constexpr double BlueY = 0.0721923;

// Chromaticities at Y = 1 for writing profiles; the luminance each case asks for is given
// separately.
const cmsCIExyY D65 = {0.3127, 0.3290, 1};
const cmsCIExyY White9300K = {0.2848, 0.2932, 1};

class Colour : public HeadlessLibrary {
protected:
    // Sets entry 1 in CIE 1931 and returns its monitor RGB.
    std::array<double, 3> Convert(double x, double y, double luminance)
    {
        const double colour[3] = {x, y, luminance};
        EXPECT_EQ(vsgSetColourSpace(VSG_CS_CIE1931), 0);
        EXPECT_EQ(vsgPaletteWrite(colour, 1, 1), 0);
        return PaletteRgb(1);
    }
};

// Checks each channel on its own, so a failure names the channel that missed.
void ExpectRgbNear(const std::array<double, 3>& rgb, const std::array<double, 3>& expected, double tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgb[i], expected[i], tolerance) << "channel " << i;
}

}  // namespace

TEST_F(Colour, TheMonitorWhiteAtItsLuminanceIsFullRgb)
{
    struct Case {
        const char* name;
        std::string profile;  // empty: built-in sRGB
        double whiteLuminance;
        cmsCIExyY white;
        double luminance;
    };
    const Case cases[] = {
        {"built-in sRGB, default 80 cd/m2", "", VSGX_DEFAULT_WHITE_LUMINANCE, D65, 80},
        {"built-in sRGB, 120 cd/m2", "", 120, D65, 120},
        {"v4 profile with a 9300 K white",
            WriteRgbProfile("v4-9300k", White9300K, 2.2, false, WhiteRecord::ChromaticAdaptation), 95, White9300K, 95},
        {"v2 profile whose media white is the 9300 K white",
            WriteRgbProfile("v2-9300k", White9300K, 2.2, false, WhiteRecord::MediaWhiteOnly),
            VSGX_DEFAULT_WHITE_LUMINANCE, White9300K, 80},
        {"profile with tabulated curves",
            WriteRgbProfile("table-d65", D65, 2.4, true, WhiteRecord::ChromaticAdaptation),
            VSGX_DEFAULT_WHITE_LUMINANCE, D65, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Profile and white are set before vsgInit, which reads them.
        SetProfile(c.profile);
        SetWhite(c.whiteLuminance);
        ASSERT_EQ(vsgInit(""), 0);

        // 1e-4: the profile's tags are s15.16 fixed point.
        ExpectRgbNear(Convert(c.white.x, c.white.y, c.luminance), {1, 1, 1}, 1e-4);
        EXPECT_EQ(Status().clipCount, 0);
        // Half the luminance is no longer white at full drive.
        const std::array<double, 3> half = Convert(c.white.x, c.white.y, c.luminance / 2);
        // Half the light of white stays grey but drops well below full drive: on the sRGB curve
        // linear 0.5 is drive 1.055 * 0.5^(1/2.4) - 0.055 = 0.735, and on a 2.2 gamma it is 0.730.
        EXPECT_LT(half[1], 0.9);
        EXPECT_NEAR(half[0], half[1], 1e-4);
        EXPECT_NEAR(half[2], half[1], 1e-4);

        // Restores the defaults so that a later case without a profile opens the built-in sRGB at
        // the default white.
        SetProfile("");
        SetWhite(VSGX_DEFAULT_WHITE_LUMINANCE);
        if (!c.profile.empty())
            std::filesystem::remove(c.profile);
    }
}

TEST_F(Colour, SrgbPrimariesAndMidGreyMapToTheirDriveLevels)
{
    Open();
    // Matches the default white luminance, so RedY * 80 is red's full-drive luminance.
    const double white = 80;
    struct Case {
        const char* name;
        double x, y, luminance;
        std::array<double, 3> rgb;
    };
    const Case cases[] = {
        {"red primary", 0.64, 0.33, RedY * white, {1, 0, 0}},
        {"green primary", 0.30, 0.60, GreenY * white, {0, 1, 0}},
        {"blue primary", 0.15, 0.06, BlueY * white, {0, 0, 1}},
        // sRGB 0.5 is linear ((0.5 + 0.055) / 1.055)^2.4 = 0.214041.
        {"D65 at sRGB drive 0.5", 0.3127, 0.3290, 0.2140411 * white, {0.5, 0.5, 0.5}},
        {"black", 0.3127, 0.3290, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 5e-4: a quarter of an 8-bit step; the primaries' tags are s15.16.
        ExpectRgbNear(Convert(c.x, c.y, c.luminance), c.rgb, 5e-4);
    }
    // No case here, primaries on the gamut corners included, may count as clipped.
    EXPECT_EQ(Status().clipCount, 0);
}

TEST_F(Colour, OutOfGamutColoursAreClippedPerChannelAndCounted)
{
    struct Case {
        const char* name;
        std::string profile;
        int space;
        std::array<double, 3> colour;
        bool clipped;
    };
    // Written once for the two tabulated cases and removed after the loop.
    const std::string table = WriteRgbProfile("table-clip", D65, 2.2, true, WhiteRecord::ChromaticAdaptation);
    const Case cases[] = {
        {"plane corner at the floor", "", VSG_CS_CIE1931, {0.0001, 0.0001, 13}, true},
        {"spectrum-locus green", "", VSG_CS_CIE1931, {0.2, 0.75, 13}, true},
        {"beyond the spectrum locus", "", VSG_CS_CIE1931, {1.06, 0.47, 13}, true},
        {"brighter than the white", "", VSG_CS_CIE1931, {0.3127, 0.3290, 160}, true},
        {"D65 at 13 cd/m2", "", VSG_CS_CIE1931, {0.3127, 0.3290, 13}, false},
        {"reddish inside the gamut", "", VSG_CS_CIE1931, {0.45, 0.35, 13}, false},
        {"monitor RGB above 1 and below 0", "", VSG_CS_MONITOR_RGB, {1.5, -0.2, 0.5}, true},
        {"monitor RGB inside", "", VSG_CS_MONITOR_RGB, {0.2, 0.4, 0.6}, false},
        // Table curves clamp inside Little CMS; the round trip finds it.
        {"tabulated profile, plane corner", table, VSG_CS_CIE1931, {0.0001, 0.0001, 13}, true},
        {"tabulated profile, D65", table, VSG_CS_CIE1931, {0.3127, 0.3290, 13}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.profile.empty())
            SetProfile(c.profile);
        ASSERT_EQ(vsgInit(""), 0);
        // Cleared right after vsgInit so the next case without a profile opens the built-in sRGB.
        SetProfile("");
        ASSERT_EQ(vsgSetColourSpace(c.space), 0);

        // As the program writes it: set, then write the same colour.
        ASSERT_EQ(vsgPaletteSet(1, 255, c.colour.data()), 0);
        ASSERT_EQ(vsgPaletteWrite(c.colour.data(), 1, 1), 0);
        // The set and the write of one colour must add a single clip, not two.
        EXPECT_EQ(Status().clipCount, c.clipped ? 1 : 0) << "one colour, counted once";
        // Clipped or not, every stored channel lies in 0..1.
        for (double channel : PaletteRgb(1)) {
            EXPECT_GE(channel, 0.0);
            EXPECT_LE(channel, 1.0);
        }
    }
    std::filesystem::remove(table);
}

TEST_F(Colour, MonitorRgbIsClippedPerChannelAndShownAtTheNearest8BitLevelWithoutTheDither)
{
    // Without the dither each pixel shows the nearest 8-bit level: 1.5 clips to 1 (0xff), -0.2 to
    // 0, and 0.5 * 255 = 127.5 rounds to 128 (0x80), giving 0xff0080.
    SetDither(VSGX_DITHER_OFF);
    Open();
    const double colour[3] = {1.5, -0.2, 0.5};
    ASSERT_EQ(vsgPaletteWrite(colour, 4, 1), 0);
    EXPECT_EQ(PaletteRgb(4), (std::array<double, 3>{1, 0, 0.5}));
    EXPECT_EQ(DisplayedColour(0, 0), 0u) << "entry 4 is not on the page";
    // Filling the page with entry 4 puts the written colour on screen.
    ASSERT_EQ(vsgSetDrawPage(256, 0, 4), 0);
    EXPECT_EQ(DisplayedColour(0, 0), 0xff0080u);
}

TEST_F(Colour, PaletteSetWaitsForPaletteWriteToReachTheScreen)
{
    Open();
    ASSERT_EQ(vsgSetDrawPage(256, 0, 1), 0);
    const double green[3] = {0, 1, 0};
    // Stores entry 1 at once but leaves the screen as it was until a later write.
    ASSERT_EQ(vsgPaletteSet(1, 1, green), 0);
    EXPECT_EQ(PaletteRgb(1), (std::array<double, 3>{0, 1, 0}));
    EXPECT_EQ(DisplayedColour(0, 0), 0u);
    const double blue[3] = {0, 0, 1};
    ASSERT_EQ(vsgPaletteWrite(blue, 2, 1), 0);
    // Writing only entry 2 also brings entry 1's green to the screen.
    EXPECT_EQ(DisplayedColour(0, 0), 0x00ff00u) << "the write loads the whole palette";
}

TEST_F(Colour, ReadsTheColourAsThreeDoublesAtOffsets0And8And16)
{
    Open();
    ASSERT_EQ(vsgSetColourSpace(VSG_CS_CIE1931), 0);
    // The second colour's doubles sit at bytes 24, 32 and 40, so entry 11 reads back right only if
    // each colour takes 24 bytes.
    unsigned char bytes[2 * VSG_COLOUR_BYTES] = {};
    const double values[6] = {0.31, 0.32, 12.5, 0.41, 0.42, 7.25};
    for (int i = 0; i < 6; ++i)
        std::memcpy(bytes + 8 * i, &values[i], 8);
    ASSERT_EQ(vsgPaletteSet(9, 255, bytes), 0);
    // Compared exactly: in CIE 1931 the entry keeps the doubles as they were given.
    EXPECT_EQ(PaletteColour(9), (std::array<double, 3>{0.31, 0.32, 12.5}));
    ASSERT_EQ(vsgPaletteWrite(bytes, 10, 2), 0);
    EXPECT_EQ(PaletteColour(10), (std::array<double, 3>{0.31, 0.32, 12.5}));
    EXPECT_EQ(PaletteColour(11), (std::array<double, 3>{0.41, 0.42, 7.25}));
}

}  // namespace chromamatch
