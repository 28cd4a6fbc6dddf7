#include "VsgVerifyDisplay.h"

#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace chromamatch {

namespace {

ShownColour ShownOf(const VsgVerificationDisc::Rgb& rgb) { return {rgb.r, rgb.g, rgb.b, rgb.clipped}; }

}  // namespace

VsgVerifyDisplay::VsgVerifyDisplay(StimulusConfiguration configuration, StimulusWarning warn)
    : disc_(std::move(configuration), std::move(warn), [this](double seconds) { Wait(seconds); })
{}

ShownColour VsgVerifyDisplay::Convert(const XyY& colour)
{
    return ShownOf(disc_.Convert(colour.x, colour.y, colour.luminance));
}

ShownColour VsgVerifyDisplay::Show(const XyY& colour)
{
    return ShownOf(disc_.Show(colour.x, colour.y, colour.luminance));
}

void VsgVerifyDisplay::Wait(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000 + 0.5), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace chromamatch
