#include "runrecord/DiscGeometry.h"

#include <cmath>
#include <numbers>

namespace chromamatch {

namespace {

std::string SettingSource(const EffectiveSettings& settings, Setting setting)
{
    const EffectiveSetting& given = settings.Get(setting);
    return std::string(given.key->key) + " (" + given.Source() + ")";
}

}  // namespace

double VisualAngleDegrees(double sizeMm, double distanceMm)
{
    return 2 * std::atan(sizeMm / (2 * distanceMm)) * 180 / std::numbers::pi;
}

std::optional<ScreenSize> StimulusScreenSize(const StimulusOutputFacts& output, const EffectiveSettings& settings)
{
    if (settings.StimulusScreenWidthMm() > 0)
        return ScreenSize{settings.StimulusScreenWidthMm(), settings.StimulusScreenHeightMm(),
            SettingSource(settings, Setting::StimulusScreenMm)};
    if (output.monitor && output.monitor->widthMm > 0)
        return ScreenSize{double(output.monitor->widthMm), double(output.monitor->heightMm), "EDID"};
    return std::nullopt;
}

DiscGeometry MeasureDisc(double diameterPixels, const StimulusOutputFacts& output, const EffectiveSettings& settings)
{
    DiscGeometry disc;
    disc.diameterPixels = diameterPixels;
    if (output.kind == "screen" || output.kind == "preview")
        disc.screen = StimulusScreenSize(output, settings);
    if (disc.screen && output.kind == "screen" && output.width > 0)
        disc.diameterMm = diameterPixels * disc.screen->widthMm / output.width;
    if (settings.ViewingDistanceMm() > 0) {
        disc.viewingDistanceMm = settings.ViewingDistanceMm();
        disc.viewingDistanceSource = SettingSource(settings, Setting::ViewingDistanceMm);
    }
    if (disc.diameterMm && disc.viewingDistanceMm)
        disc.visualAngleDegrees = VisualAngleDegrees(*disc.diameterMm, *disc.viewingDistanceMm);
    return disc;
}

}  // namespace chromamatch
