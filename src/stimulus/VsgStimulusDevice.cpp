#include "stimulus/VsgStimulusDevice.h"

#include "stimulus/DiscPalette.h"

#include <vsgv8.h>

#include <iostream>

namespace chromamatch {

static_assert(sizeof(ColourTriple) == VSG_COLOUR_BYTES);
static_assert(DefaultWhiteLuminance == VSGX_DEFAULT_WHITE_LUMINANCE);

VsgStimulusDevice::VsgStimulusDevice(StimulusConfiguration configuration, Warn warn)
    : configuration_(std::move(configuration)), warn_(std::move(warn))
{}

VsgStimulusDevice::~VsgStimulusDevice() { SilenceVsgLibrary(); }

int VsgStimulusDevice::OpenStimulusDevice() { return OpenVsgLibrary(configuration_, &warn_); }

void VsgStimulusDevice::ConfigureStimulusDevice()
{
    Check("vsgSetColourSpace", vsgSetColourSpace(VSG_CS_CIE1931));
    Check("vsgSetDrawPage", vsgSetDrawPage(VSG_PALETTE_SIZE, DiscPage, BackgroundIndex));
}

bool VsgStimulusDevice::ShowStimulusColour(const ColourTriple& colour)
{
    // The library reads the triple at this address: x, y, then Y in cd/m2.
    Check("vsgPaletteSet", vsgPaletteSet(DiscIndex, HighestIndex, &colour));
    Check("vsgPaletteWrite", vsgPaletteWrite(&colour, DiscIndex, 1));
    Check("vsgSetPen1", vsgSetPen1(DiscIndex));
    Check("vsgDrawOval", vsgDrawOval(0.0, 0.0, DiscDiameterPixels, DiscDiameterPixels));
    Check("vsgSetDisplayPage", vsgSetDisplayPage(DiscPage));
    return vsgxLastColourExact() == 1;
}

std::string VsgStimulusDevice::LastError() const { return LastVsgError(); }

StimulusFacts VsgStimulusDevice::Facts() const { return VsgFacts(); }

StimulusWindowPlacement VsgStimulusDevice::WindowPlacement() const { return VsgWindowPlacement(); }

void VsgStimulusDevice::PlaceWindowAgain() { PlaceVsgWindowAgain(); }

void VsgStimulusDevice::Check(const char* call, std::int32_t result)
{
    if (result >= 0 || refusalReported_)
        return;
    refusalReported_ = true;
    std::cerr << "chromamatch: the stimulus library refused " << call << " (code " << result;
    if (result == VSG_ERR_INTERNAL)
        std::cerr << ": " << LastError();
    std::cerr << "); the stimulus display may not show the colour under the pointer. Further refusals are not "
                 "reported.\n";
}

}  // namespace chromamatch
