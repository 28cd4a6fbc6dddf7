#pragma once

#include "runrecord/StimulusOutputFacts.h"
#include "settings/EffectiveSettings.h"

#include <optional>
#include <string>

namespace chromamatch {

// The stimulus screen's visible size and where it came from.
struct ScreenSize {
    double widthMm = 0, heightMm = 0;
    // "EDID", or the setting's source, e.g. "stimulus_screen_mm (/etc/xdg/chromamatch/chromamatch.conf, line 4)".
    std::string source;
};

// The disc as the observer sees it: its size on the screen and, with a
// viewing distance, the angle it subtends.
struct DiscGeometry {
    double diameterPixels = 0;
    std::optional<ScreenSize> screen;
    // The diameter times the screen's width over its width in pixels (square
    // pixels); only on a screen of its own, the preview being scaled down.
    std::optional<double> diameterMm;
    std::optional<double> viewingDistanceMm;
    std::string viewingDistanceSource;  // the setting's source, where given
    std::optional<double> visualAngleDegrees;
};

// The angle, in degrees, that a size subtends at a distance, centred on the
// line of sight: 2·atan(size / 2·distance).
double VisualAngleDegrees(double sizeMm, double distanceMm);

// The screen's size: stimulus_screen_mm where given (EDIDs are often wrong or
// rounded to the centimetre), else the monitor's EDID, else nothing.
std::optional<ScreenSize> StimulusScreenSize(const StimulusOutputFacts& output, const EffectiveSettings& settings);

DiscGeometry MeasureDisc(double diameterPixels, const StimulusOutputFacts& output, const EffectiveSettings& settings);

}  // namespace chromamatch
