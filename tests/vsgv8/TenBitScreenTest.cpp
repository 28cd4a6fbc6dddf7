// The window output on an X screen of 30 bits a pixel (Xvfb -screen 0
// 1024x768x30, as ctest runs it): the stimulus is dithered to 10-bit levels,
// read back from the X server itself.
#include "DeviceConfiguration.h"
#include "StimulusTestSupport.h"
#include "StimulusWindowSupport.h"

#include "chromaticity/Plane.h"
#include "experiment/ExperimentState.h"
#include "stimulus/VsgStimulusDevice.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <bit>
#include <memory>
#include <vector>

namespace chromamatch {

using namespace stimulus_test;

namespace {

// A window's pixels as the X server holds them, each channel's levels
// taken apart by the masks of the window's visual.
struct ServerPixels {
    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 3> masks{};
    std::vector<std::uint32_t> pixels;

    int Bits(int channel) const { return std::popcount(masks[channel]); }
    int Level(int column, int row, int channel) const
    {
        const std::uint32_t mask = masks[channel];
        return static_cast<int>(
            (pixels[static_cast<std::size_t>(row) * width + column] & mask) >> std::countr_zero(mask));
    }
};

ServerPixels ReadFromServer(QWindow* window)
{
    ServerPixels read;
    xcb_connection_t* c = XConnection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &free);
    if (!attributes || !geometry)
        return read;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == attributes->visual)
                    read.masks = {visuals.data->red_mask, visuals.data->green_mask, visuals.data->blue_mask};

    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
        xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, geometry->width, geometry->height, ~0u), nullptr),
        &free);
    // Depths 24 and 30 are both 32 bits a pixel in the Z format.
    if (!image || xcb_get_image_data_length(image.get()) != 4 * geometry->width * geometry->height)
        return read;
    read.width = geometry->width;
    read.height = geometry->height;
    read.pixels.resize(static_cast<std::size_t>(read.width) * read.height);
    std::memcpy(read.pixels.data(), xcb_get_image_data(image.get()), 4 * read.pixels.size());
    return read;
}

class TenBitScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        if (!XConnection() || QGuiApplication::primaryScreen()->depth() != 30)
            GTEST_SKIP() << "needs an X screen of depth 30, as under_xvfb.sh gives with XVFB_DEPTH=30";
        SetOutput(VSGX_OUTPUT_WINDOW);
    }
    void TearDown() override
    {
        vsgxClose();
        ClearSettings();
    }
};

}  // namespace

TEST_F(TenBitScreen, ThePreviewShowsTheDitherIn10BitLevels)
{
    std::vector<std::string> warnings;
    VsgStimulusDevice device(DeviceConfiguration(), [&warnings](const std::string& line) { warnings.push_back(line); });
    ASSERT_EQ(device.OpenStimulusDevice(), 0);
    // Xvfb's gamma ramps are all zero: the library says it reads no table.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no gamma ramp can be read"), std::string::npos) << warnings[0];
    const StimulusFacts facts = device.Facts();
    EXPECT_EQ(facts.output.kind, StimulusFacts::Output::Kind::Preview);
    EXPECT_EQ(facts.output.depth, 30);
    EXPECT_EQ(facts.output.bitsPerChannel, 10);
    EXPECT_EQ(facts.output.bitsSource, StimulusFacts::Output::BitsSource::XVisual);
    QWindow* window = StimulusWindow();
    ASSERT_NE(window, nullptr);
    WaitUntilExposed(window);
    device.ConfigureStimulusDevice();

    // The start-up white at Y = 13, the colour of plane pixel (283, 543).
    const UvChromaticity uv = PlaneToChromaticity(283, 543);
    const XyChromaticity xy = ChromaticityToXy(uv.u, uv.v);
    const int64_t frames = Status().framesShown;
    device.ShowStimulusColour({xy.x, xy.y, StimulusLuminance});
    while (Status().framesShown == frames)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::array<double, 3> value = PaletteRgb(1);
    for (double& v : value)
        v *= 1023;

    const ServerPixels shown = ReadFromServer(window);
    ASSERT_GT(shown.width, 0);
    for (int channel = 0; channel < 3; ++channel)
        ASSERT_EQ(shown.Bits(channel), 10) << "a visual of 10 bits a channel";

    // The disc: every pixel that is not the black of the background.
    int pixels = 0;
    int notFrom8Bits = 0;
    std::array<double, 3> sum{};
    std::array<int, 3> wrong{};
    for (int row = 0; row < shown.height; ++row)
        for (int column = 0; column < shown.width; ++column) {
            std::array<int, 3> level{};
            for (int channel = 0; channel < 3; ++channel)
                level[channel] = shown.Level(column, row, channel);
            if (level == std::array<int, 3>{0, 0, 0})
                continue;
            ++pixels;
            bool expanded = true;
            for (int channel = 0; channel < 3; ++channel) {
                sum[channel] += level[channel];
                wrong[channel] += !IsNearestLevel(level[channel], value[channel] / 1023, 1023);
                const int eight = level[channel] >> 2;
                expanded = expanded && level[channel] == (eight << 2 | eight >> 6);
            }
            notFrom8Bits += !expanded;
        }
    // The 256-pixel preview of the 1024 by 768 page: a disc of about 234
    // pixels, cut to the page's 192 rows.
    ASSERT_GT(pixels, 30000);
    EXPECT_GT(notFrom8Bits, pixels / 2) << "pixels whose levels are 8-bit levels widened to 10 bits";
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        EXPECT_EQ(wrong[channel], 0) << "pixels not on one of the two 10-bit levels nearest " << value[channel];
        EXPECT_NEAR(sum[channel] / pixels, value[channel], 1.0 / 64);
    }
}

}  // namespace chromamatch
