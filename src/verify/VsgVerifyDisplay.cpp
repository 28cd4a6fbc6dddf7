#include "verify/VsgVerifyDisplay.h"

#include <vsgv8.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace chromamatch {

namespace {

constexpr int32_t BackgroundIndex = 0;
constexpr int32_t DiscIndex = 1;
// Converted into, never drawn with: what a colour would show.
constexpr int32_t ProbeIndex = 2;
constexpr int32_t HighestIndex = 255;
constexpr int32_t Page = 0;
constexpr double DiscDiameter = 935.0;
// The mark: dots of 12 pixels 200 pixels from the centre, in the page's
// pixels; an instrument's aperture covers well under 200 of them.
constexpr double MarkOffset = 200.0;
constexpr double MarkDiameter = 12.0;
// A frame is shown within a refresh interval; this only keeps a window that
// is never exposed from holding the run.
constexpr double FrameWaitLimit = 5.0;

}  // namespace

VsgVerifyDisplay::~VsgVerifyDisplay()
{
    if (open_)
        vsgxClose();
}

std::string VsgVerifyDisplay::Open()
{
    if (const int32_t result = vsgInit(""); result < 0)
        return "the stimulus library did not open (code " + std::to_string(result) +
            "); its cause is on standard error";
    VsgxStatus status{};
    vsgxGetStatus(&status);
    open_ = true;
    whiteLuminance_ = status.whiteLuminance;
    vsgSetColourSpace(VSG_CS_CIE1931);
    vsgSetDrawPage(VSG_PALETTE_SIZE, Page, BackgroundIndex);
    vsgSetPen1(DiscIndex);
    vsgDrawOval(0.0, 0.0, DiscDiameter, DiscDiameter);
    vsgSetPen1(BackgroundIndex);
    for (const auto& [x, y] : {std::pair{MarkOffset, 0.0}, {-MarkOffset, 0.0}, {0.0, MarkOffset}, {0.0, -MarkOffset}})
        vsgDrawOval(x, y, MarkDiameter, MarkDiameter);
    vsgSetDisplayPage(Page);
    return {};
}

ShownColour VsgVerifyDisplay::Shown(int index) const
{
    double rgb[3] = {0, 0, 0};
    vsgxPaletteRgb(index, rgb);
    return {rgb[0], rgb[1], rgb[2], vsgxLastColourExact() != 1};
}

ShownColour VsgVerifyDisplay::Convert(const XyY& colour)
{
    const double triple[3] = {colour.x, colour.y, colour.luminance};
    vsgPaletteSet(ProbeIndex, HighestIndex, triple);
    return Shown(ProbeIndex);
}

ShownColour VsgVerifyDisplay::Show(const XyY& colour)
{
    VsgxStatus before{};
    vsgxGetStatus(&before);
    const double triple[3] = {colour.x, colour.y, colour.luminance};
    vsgPaletteWrite(triple, DiscIndex, 1);
    const ShownColour shown = Shown(DiscIndex);
    vsgSetDisplayPage(Page);
    // The same colour again changes no pixel, and no frame is made for it:
    // the one on the screen already shows it.
    const bool same =
        before.framesShown > 0 && colour.x == last_.x && colour.y == last_.y && colour.luminance == last_.luminance;
    last_ = colour;
    if (same)
        return shown;
    // Until a frame painted after the change has been flushed to the screen.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(FrameWaitLimit);
    for (;;) {
        VsgxStatus now{};
        vsgxGetStatus(&now);
        if (!now.windowed || now.framesShown > before.framesShown || std::chrono::steady_clock::now() > limit)
            break;
        Wait(0.005);
    }
    return shown;
}

void VsgVerifyDisplay::Wait(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000 + 0.5), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace chromamatch
