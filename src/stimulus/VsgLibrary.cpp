#include "stimulus/VsgLibrary.h"

#include <vsgv8.h>

#include <vector>

namespace chromamatch {

namespace {

// vsgInit takes an empty zero-terminated string, never a null address.
constexpr char NoOptions[] = "";

void ForwardWarning(void* context, int32_t level, const char* message)
{
    const auto* warn = static_cast<const StimulusWarning*>(context);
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

StimulusFacts::Output::BitsSource BitsSource(int32_t source)
{
    using Source = StimulusFacts::Output::BitsSource;
    switch (source) {
    case VSGX_BITS_X_VISUAL:
        return Source::XVisual;
    case VSGX_BITS_SURFACE_FORMAT:
        return Source::SurfaceFormat;
    case VSGX_BITS_ASSUMED:
        return Source::Assumed;
    case VSGX_BITS_UNKNOWN:
        return Source::Unknown;
    default:
        return Source::None;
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

std::int32_t OpenVsgLibrary(const StimulusConfiguration& configuration, const StimulusWarning* warn)
{
    using Output = StimulusConfiguration::Output;
    const VsgxConfiguration given{
        configuration.output == Output::Window         ? VSGX_OUTPUT_WINDOW
            : configuration.output == Output::Headless ? VSGX_OUTPUT_HEADLESS
                                                       : VSGX_OUTPUT_NONE,
        configuration.screen.c_str(),
        configuration.profilePath.c_str(),
        configuration.whiteLuminance,
        configuration.dither == StimulusConfiguration::Dither::Off ? VSGX_DITHER_OFF : VSGX_DITHER_SPATIAL,
    };
    vsgxSetLogHandler(warn ? ForwardWarning : nullptr, const_cast<StimulusWarning*>(warn));
    if (const int32_t refused = vsgxConfigure(&given); refused < 0)
        return refused;
    return vsgInit(NoOptions);
}

void SilenceVsgLibrary() { vsgxSetLogHandler(nullptr, nullptr); }

std::string LastVsgError() { return CopiedText(vsgxLastError); }

StimulusFacts VsgFacts()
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
        facts.output.bitsSource = BitsSource(output.bitsSource);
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

StimulusWindowPlacement VsgWindowPlacement()
{
    StimulusWindowPlacement placement;
    VsgxWindowPlacement where{};
    if (vsgxGetWindowPlacement(&where) != 0 || where.window == 0)
        return placement;
    placement.window = true;
    placement.shown = where.shown != 0;
    placement.screenName = where.screenName;
    placement.screenX = where.screenX;
    placement.screenY = where.screenY;
    placement.screenWidth = where.screenWidth;
    placement.screenHeight = where.screenHeight;
    placement.x = where.x;
    placement.y = where.y;
    placement.width = where.width;
    placement.height = where.height;
    placement.moves = where.moves;
    return placement;
}

void PlaceVsgWindowAgain() { vsgxPlaceWindowAgain(); }

}  // namespace chromamatch
