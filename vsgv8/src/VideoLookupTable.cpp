#include "VideoLookupTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace vsgv8 {

namespace {

constexpr double FullScale = 65535.0;

// The largest distance, in steps of the ramp, of any entry of the table
// from `target` (input 0..1 to output 0..1).
double StepsFrom(const VideoTableReading& reading, const std::function<double(int, double)>& target)
{
    const std::size_t size = reading.ramps[0].size();
    const double step = RampStep(size);
    double largest = 0;
    for (int channel = 0; channel < 3; ++channel)
        for (std::size_t i = 0; i < size; ++i) {
            const double input = static_cast<double>(i) / static_cast<double>(size - 1);
            const double expected = target(channel, input) * FullScale;
            largest = std::max(largest, std::fabs(reading.ramps[channel][i] - expected) / step);
        }
    return largest;
}

std::string Steps(double steps)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", steps);
    return text;
}

// Why ramps read from a server cannot be a table a screen shows through,
// or empty when they can: none, of unequal sizes, or all 0 (a virtual
// server answers with a table of zeros that it never applies).
std::string Unusable(const VideoTableReading& reading)
{
    const std::size_t size = reading.ramps[0].size();
    if (size < 2)
        return "the X server gives a gamma ramp of " + std::to_string(size) + " entries";
    if (reading.ramps[1].size() != size || reading.ramps[2].size() != size)
        return "the X server gives gamma ramps of unequal sizes";
    for (const auto& ramp : reading.ramps)
        if (std::any_of(ramp.begin(), ramp.end(), [](std::uint16_t v) { return v != 0; }))
            return {};
    return "the X server gives a gamma ramp of " + std::to_string(size) +
        " entries, every one 0, as a virtual server does";
}

}  // namespace

double RampStep(std::size_t size)
{
    const double entrySteps = size > 1 ? FullScale / static_cast<double>(size - 1) : FullScale;
    return std::max(entrySteps, FullScale / 1023.0);
}

CalibrationDecision DecideCalibration(const CalibrationCurves& curves, const VideoTableReading& reading)
{
    CalibrationDecision decision;
    const std::string software = curves.Present() ? "the profile's calibration curves are applied in software"
                                                  : "the profile has no calibration curves";
    if (reading.kind == VideoTableReading::Kind::NoTable) {
        decision.applyCurves = curves.Present();
        return decision;
    }
    const std::string table = "video lookup table of " + reading.where + ": ";
    std::string unusable = reading.kind == VideoTableReading::Kind::Unavailable ? reading.reason : Unusable(reading);
    if (reading.kind == VideoTableReading::Kind::Unavailable || !unusable.empty()) {
        decision.state = VideoTableState::Unavailable;
        decision.applyCurves = curves.Present();
        decision.note = table + "no gamma ramp can be read (" + unusable + "); taken as identity; " + software;
        decision.warn = true;
        return decision;
    }

    const double fromIdentity = StepsFrom(reading, [](int, double input) { return input; });
    const double fromCurves =
        StepsFrom(reading, [&](int channel, double input) { return curves.Channel(channel, input); });
    // Where the curves lie within a step of identity both may match: the
    // nearer wins, and either way the monitor misses the curves by less
    // than a step.
    if (fromIdentity <= 1 && (fromIdentity <= fromCurves || !curves.Present())) {
        decision.state = VideoTableState::Identity;
        decision.applyCurves = curves.Present();
        decision.note = table + "identity; " + software;
    } else if (curves.Present() && fromCurves <= 1) {
        decision.state = VideoTableState::ProfileCurves;
        decision.note = table + "the profile's calibration curves; they are not applied a second time";
    } else {
        decision.state = VideoTableState::Other;
        decision.applyCurves = curves.Present();
        decision.note = table + "neither identity nor the profile's calibration curves (up to " + Steps(fromIdentity) +
            " steps from identity" +
            (curves.Present() ? ", " + Steps(fromCurves) + " from the curves" : std::string()) +
            "); it is left as it is and taken as identity, so the colours shown are off by what it does; " + software;
        decision.warn = true;
    }
    return decision;
}

}  // namespace vsgv8
