#include "stimulus/VsgVerificationDisc.h"

#include "stimulus/DiscPalette.h"
#include "stimulus/VsgStimulusDevice.h"

#include <vsgv8.h>

#include <chrono>
#include <utility>

namespace chromamatch {

namespace {

// Converted into, never drawn with: what a colour would show.
constexpr int32_t ProbeIndex = 2;
// The mark: dots of 12 pixels 200 pixels from the centre, in the page's
// pixels; an instrument's aperture covers well under 200 of them.
constexpr double MarkOffset = 200.0;
constexpr double MarkDiameter = 12.0;
// A frame is shown within a refresh interval; this only keeps a window that
// is never exposed from holding the run.
constexpr double FrameWaitLimit = 5.0;
constexpr double FramePoll = 0.005;

}  // namespace

VsgVerificationDisc::VsgVerificationDisc(StimulusConfiguration configuration, StimulusWarning warn, Pause pause)
    : configuration_(std::move(configuration)), warn_(std::move(warn)), pause_(std::move(pause))
{}

VsgVerificationDisc::~VsgVerificationDisc()
{
    if (open_)
        vsgxClose();
    SilenceVsgLibrary();
}

std::int32_t VsgVerificationDisc::Open()
{
    if (const std::int32_t refused = OpenVsgLibrary(configuration_, &warn_); refused < 0)
        return refused;
    open_ = true;
    VsgxStatus status{};
    vsgxGetStatus(&status);
    whiteLuminance_ = status.whiteLuminance;
    vsgSetColourSpace(VSG_CS_CIE1931);
    vsgSetDrawPage(VSG_PALETTE_SIZE, DiscPage, BackgroundIndex);
    vsgSetPen1(DiscIndex);
    vsgDrawOval(0.0, 0.0, DiscDiameterPixels, DiscDiameterPixels);
    vsgSetPen1(BackgroundIndex);
    for (const auto& [x, y] : {std::pair{MarkOffset, 0.0}, {-MarkOffset, 0.0}, {0.0, MarkOffset}, {0.0, -MarkOffset}})
        vsgDrawOval(x, y, MarkDiameter, MarkDiameter);
    vsgSetDisplayPage(DiscPage);
    return 0;
}

VsgVerificationDisc::Rgb VsgVerificationDisc::Shown(std::int32_t index) const
{
    double rgb[3] = {0, 0, 0};
    vsgxPaletteRgb(index, rgb);
    return {rgb[0], rgb[1], rgb[2], vsgxLastColourExact() != 1};
}

VsgVerificationDisc::Rgb VsgVerificationDisc::Convert(double x, double y, double luminance)
{
    const double triple[3] = {x, y, luminance};
    vsgPaletteSet(ProbeIndex, HighestIndex, triple);
    return Shown(ProbeIndex);
}

VsgVerificationDisc::Rgb VsgVerificationDisc::Show(double x, double y, double luminance)
{
    VsgxStatus before{};
    vsgxGetStatus(&before);
    const double triple[3] = {x, y, luminance};
    vsgPaletteWrite(triple, DiscIndex, 1);
    const Rgb shown = Shown(DiscIndex);
    vsgSetDisplayPage(DiscPage);
    // The same colour again changes no pixel, and no frame is made for it:
    // the one on the screen already shows it.
    const bool same = anyShown_ && before.framesShown > 0 && x == lastX_ && y == lastY_ && luminance == lastLuminance_;
    anyShown_ = true;
    lastX_ = x;
    lastY_ = y;
    lastLuminance_ = luminance;
    if (same)
        return shown;
    // Until a frame painted after the change has been flushed to the screen.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(FrameWaitLimit);
    for (;;) {
        VsgxStatus now{};
        vsgxGetStatus(&now);
        if (!pause_ || !now.windowed || now.framesShown > before.framesShown ||
            std::chrono::steady_clock::now() > limit)
            break;
        pause_(FramePoll);
    }
    return shown;
}

}  // namespace chromamatch
