// A profile's calibration curves through the library's calls on the headless
// output, which has no video card table: the screen shows every colour
// through the curves, and the palette keeps the colour before them.
#include "ProfileFiles.h"
#include "StimulusTestSupport.h"
#include "fakes/StderrCapture.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace chromamatch {

using namespace stimulus_test;

namespace {

const cmsCIExyY D65 = {0.3127, 0.3290, 1};

std::string BaseProfile()
{
    return WriteRgbProfile("calibrated-base", D65, 2.2, false, WhiteRecord::ChromaticAdaptation);
}

// Channel curves that differ, and their values to compare with.
const std::function<double(int, double)> CurveValue = [](int channel, double x) {
    return channel == 0 ? std::pow(x, 0.5) : channel == 1 ? 0.25 + 0.5 * std::pow(x, 2.5) : x;
};

std::string TableProfile()
{
    cmsToneCurve* curves[3] = {
        cmsBuildGamma(nullptr, 0.5), CalibrationFormula(2.5, 0.25, 0.75), cmsBuildGamma(nullptr, 1)};
    const std::string path = WriteWithCalibration(BaseProfile(), "calibrated-table", curves);
    for (cmsToneCurve* curve : curves)
        cmsFreeToneCurve(curve);
    return path;
}

std::string FormulaProfile()
{
    cmsToneCurve* curves[3] = {
        CalibrationFormula(0.5, 0, 1), CalibrationFormula(2.5, 0.25, 0.75), CalibrationFormula(1, 0, 1)};
    const std::string path = WriteWithCalibration(BaseProfile(), "calibrated-formula", curves);
    for (cmsToneCurve* curve : curves)
        cmsFreeToneCurve(curve);
    return path;
}

// The profile with its calibration tag's type field (ICC: 0 table, 1
// formula) set to one that does not exist.
std::string BrokenProfile()
{
    const std::string path = ProfilePath("calibrated-broken").string();
    std::filesystem::copy_file(FormulaProfile(), path, std::filesystem::copy_options::overwrite_existing);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto be32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
            bytes[at + 3];
    };
    // The tag table follows the 128-byte header: a count, then signature,
    // offset and size of each tag.
    for (std::uint32_t i = 0; i < be32(128); ++i)
        if (be32(132 + 12 * i) == cmsSigVcgtTag) {
            file.seekp(static_cast<std::streamoff>(be32(136 + 12 * i) + 8 + 3));
            file.put(7);
        }
    return path;
}

class Calibration : public HeadlessLibrary {};

}  // namespace

TEST_F(Calibration, TheScreenShowsEveryColourThroughTheProfilesCurves)
{
    struct Case {
        const char* name;
        std::string profile;
        bool curves;
    };
    const Case cases[] = {
        {"curves as a table and a formula", TableProfile(), true},
        {"curves as formulas", FormulaProfile(), true},
        {"no curves", BaseProfile(), false},
        {"built-in sRGB", "", false},
    };
    const double colour[3] = {0.3, 0.5, 0.8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetProfile(c.profile);
        SetDither(VSGX_DITHER_OFF);
        const LogRecorder log;
        StderrCapture stderrText;
        Open();
        ASSERT_EQ(vsgPaletteWrite(colour, 1, 1), 0);
        ASSERT_EQ(vsgSetPen1(1), 0);
        ASSERT_EQ(vsgDrawOval(0, 0, 100, 100), 0);

        // Silent: the headless output has no table to tell about.
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_EQ(stderrText.Text(), "");
        const VsgxStatus status = Status();
        EXPECT_EQ(status.videoLookupTable, VSG_VLT_NONE);
        EXPECT_EQ(status.calibrationCurves, c.curves ? 1 : 0);
        EXPECT_EQ(status.curvesInSoftware, c.curves ? 1 : 0);
        EXPECT_EQ(vsgxCalibrationNote(nullptr, 0), 0);

        EXPECT_EQ(PaletteRgb(1), (std::array<double, 3>{0.3, 0.5, 0.8}));
        std::uint8_t shown[3] = {0, 0, 0};
        ASSERT_EQ(vsgxDisplayedPixel(status.width / 2, status.height / 2, shown), 1);
        for (int channel = 0; channel < 3; ++channel) {
            const double received = c.curves ? CurveValue(channel, colour[channel]) : colour[channel];
            EXPECT_TRUE(IsNearestLevel(shown[channel], received, 255))
                << "channel " << channel << " shows " << int{shown[channel]} << " for " << received * 255;
        }
        vsgxClose();
    }
}

TEST_F(Calibration, TheDitheredDiscAveragesTheCurvedColour)
{
    SetProfile(FormulaProfile());
    Open();
    const double colour[3] = {0.3, 0.5, 0.8};
    ASSERT_EQ(vsgPaletteWrite(colour, 1, 1), 0);
    ASSERT_EQ(vsgSetPen1(1), 0);
    ASSERT_EQ(vsgDrawOval(0, 0, 256, 256), 0);
    const VsgxStatus status = Status();
    // A 128 by 128 square inside the disc, two whole threshold tiles each
    // way: its mean is the value to within a rank of the 64 by 64 tile.
    std::array<double, 3> mean{};
    for (int row = status.height / 2 - 64; row < status.height / 2 + 64; ++row)
        for (int column = status.width / 2 - 64; column < status.width / 2 + 64; ++column) {
            std::uint8_t shown[3];
            vsgxDisplayedPixel(column, row, shown);
            for (int channel = 0; channel < 3; ++channel)
                mean[channel] += shown[channel] / 255.0 / (128 * 128);
        }
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(mean[channel], CurveValue(channel, colour[channel]), 1.0 / 4096 / 255) << "channel " << channel;
}

TEST_F(Calibration, CurvesThatCannotBeReadRefuseTheProfile)
{
    const std::string broken = BrokenProfile();
    SetProfile(broken);
    EXPECT_EQ(vsgInit(""), VSG_ERR_PROFILE);
    const std::string text = LastError();
    EXPECT_EQ(text.rfind("the ICC profile \"" + broken + "\" has calibration curves (vcgt) that cannot be read", 0), 0u)
        << text;
    EXPECT_EQ(Status().open, 0);
}

}  // namespace chromamatch
