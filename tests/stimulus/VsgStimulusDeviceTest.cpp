#include "vsgv8/StimulusTestSupport.h"

#include "fakes/StderrCapture.h"
#include "record/ColourTriple.h"
#include "stimulus/VsgStimulusDevice.h"

#include <cstdio>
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

class VsgStimulusDeviceTest : public HeadlessLibrary {
protected:
    // As the experiment's record holds it: the device reads it at its address.
    ColourTriple pointerColour{0, 0, StimulusLuminance};
    VsgStimulusDevice device;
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

TEST_F(VsgStimulusDeviceTest, OpenIsNegativeWhenTheLibraryCannotBeUsed)
{
    setenv("CHROMAMATCH_STIMULUS_OUTPUT", "none", 1);
    StderrCapture capture;
    EXPECT_LT(device.OpenStimulusDevice(), 0);
    capture.Text();
    EXPECT_EQ(Status().open, 0);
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
