#include "stimulus/VsgStimulusDevice.h"

#include <vsgv8.h>

#include <iostream>
#include <vector>

namespace chromamatch {

static_assert(sizeof(ColourTriple) == VSG_COLOUR_BYTES);
static_assert(DefaultWhiteLuminance == VSGX_DEFAULT_WHITE_LUMINANCE);

namespace {

// Palette entry and pen of the disc; page 0 is both drawn and displayed.
constexpr int32_t DiscIndex = 1;
constexpr int32_t HighestIndex = 255;
constexpr int32_t DiscPage = 0;
constexpr int32_t BackgroundIndex = 0;
constexpr int32_t PaletteEntries = 256;

// vsgInit takes an empty zero-terminated string, never a null address.
constexpr char NoOptions[] = "";

void ForwardWarning(void* context, int32_t level, const char* message)
{
    const auto* warn = static_cast<const VsgStimulusDevice::Warn*>(context);
    if (level == VSGX_LOG_WARNING && *warn)
        (*warn)(message);
}

// A text the library copies out: its length first, then the text.
template <typename Copy> std::string CopiedText(Copy copy)
{
    const int32_t length = copy(nullptr, 0);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0)
        copy(text.data(), static_cast<int32_t>(text.size()));
    return text.data();
}

StimulusFacts::Output::Kind OutputKind(int32_t kind)
{
    using Kind = StimulusFacts::Output::Kind;
    switch (kind) {
    case VSGX_SHOWN_SCREEN:
        return Kind::Screen;
    case VSGX_SHOWN_PREVIEW:
        return Kind::Preview;
    case VSGX_SHOWN_HEADLESS:
        return Kind::Headless;
    default:
        return Kind::Closed;
    }
}

StimulusFacts::Profile::Kind ProfileKind(int32_t kind)
{
    using Kind = StimulusFacts::Profile::Kind;
    switch (kind) {
    case VSGX_PROFILE_BUILT_IN_SRGB:
        return Kind::BuiltInSrgb;
    case VSGX_PROFILE_SHAPER_MATRIX:
        return Kind::ShaperMatrix;
    case VSGX_PROFILE_LAB_TABLE:
        return Kind::LabTable;
    case VSGX_PROFILE_XYZ_TABLE:
        return Kind::XyzTable;
    default:
        return Kind::Closed;
    }
}

StimulusFacts::VideoTable::State TableState(int32_t state)
{
    using State = StimulusFacts::VideoTable::State;
    switch (state) {
    case VSG_VLT_NONE:
        return State::None;
    case VSG_VLT_IDENTITY:
        return State::Identity;
    case VSG_VLT_PROFILE_CURVES:
        return State::ProfileCurves;
    case VSG_VLT_OTHER:
        return State::Other;
    case VSG_VLT_UNAVAILABLE:
        return State::Unavailable;
    default:
        return State::Unknown;
    }
}

std::string VersionText(int32_t version)
{
    return std::to_string(version / 10000) + "." + std::to_string(version / 100 % 100) + "." +
        std::to_string(version % 100);
}

}  // namespace

VsgStimulusDevice::VsgStimulusDevice(StimulusConfiguration configuration, Warn warn)
    : configuration_(std::move(configuration)), warn_(std::move(warn))
{}

VsgStimulusDevice::~VsgStimulusDevice() { vsgxSetLogHandler(nullptr, nullptr); }

int VsgStimulusDevice::OpenStimulusDevice()
{
    using Output = StimulusConfiguration::Output;
    const VsgxConfiguration given{
        configuration_.output == Output::Window         ? VSGX_OUTPUT_WINDOW
            : configuration_.output == Output::Headless ? VSGX_OUTPUT_HEADLESS
                                                        : VSGX_OUTPUT_NONE,
        configuration_.screen.c_str(),
        configuration_.profilePath.c_str(),
        configuration_.whiteLuminance,
        configuration_.dither == StimulusConfiguration::Dither::Off ? VSGX_DITHER_OFF : VSGX_DITHER_SPATIAL,
    };
    vsgxSetLogHandler(ForwardWarning, &warn_);
    if (const int32_t refused = vsgxConfigure(&given); refused < 0)
        return refused;
    return vsgInit(NoOptions);
}

void VsgStimulusDevice::ConfigureStimulusDevice()
{
    Check("vsgSetColourSpace", vsgSetColourSpace(VSG_CS_CIE1931));
    Check("vsgSetDrawPage", vsgSetDrawPage(PaletteEntries, DiscPage, BackgroundIndex));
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

std::string VsgStimulusDevice::LastError() const { return CopiedText(vsgxLastError); }

StimulusFacts VsgStimulusDevice::Facts() const
{
    StimulusFacts facts;
    facts.libraryVersion = VersionText(vsgxVersion());

    VsgxOutputFacts output{};
    if (vsgxGetOutputFacts(&output) == 0) {
        facts.output.kind = OutputKind(output.kind);
        facts.output.screenName = output.screenName;
        facts.output.x = output.x;
        facts.output.y = output.y;
        facts.output.width = output.width;
        facts.output.height = output.height;
        facts.output.depth = output.depth;
        facts.output.bitsPerChannel = output.bitsPerChannel;
        facts.output.dither = output.dither == VSGX_DITHER_SPATIAL;
    }

    VsgxProfileFacts profile{};
    if (vsgxGetProfileFacts(&profile) == 0) {
        facts.profile.kind = ProfileKind(profile.kind);
        facts.profile.description = profile.description;
        facts.profile.deviceClass = profile.deviceClass;
        facts.profile.sha256 = profile.sha256;
        facts.profile.calibrationCurves = profile.calibrationCurves != 0;
        facts.profile.whiteX = profile.whiteX;
        facts.profile.whiteY = profile.whiteY;
        facts.profile.created = profile.created;
    }

    VsgxStatus status{};
    // A closed device knows nothing of any table: its all-zero status must
    // not read as "none".
    if (vsgxGetStatus(&status) == 0 && status.open != 0) {
        facts.videoTable.state = TableState(status.videoLookupTable);
        facts.videoTable.curvesInSoftware = status.curvesInSoftware != 0;
        facts.videoTable.note = CopiedText(vsgxCalibrationNote);
    }
    return facts;
}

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
