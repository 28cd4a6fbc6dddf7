#pragma once

#include "MonitorProfile.h"
#include "Types.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vsgv8 {

// One channel of a profile's calibration curves: a device value 0..1 in,
// the value the monitor receives 0..1 out.
class CalibrationCurve {
public:
    // A table of equally spaced samples over 0..1, at least two, read with
    // linear interpolation in doubles (ICC's reading of a curve table).
    static CalibrationCurve Table(std::vector<double> samples);
    // Y = min + (max - min) · X^gamma, the ICC calibration tag's formula.
    static CalibrationCurve Formula(double gamma, double min, double max);

    // Clamped to 0..1 on both sides.
    double operator()(double value) const;

private:
    CalibrationCurve() = default;
    std::vector<double> samples_;  // empty for a formula
    double gamma_ = 1, min_ = 0, max_ = 1;
};

// The calibration curves (ICC 'vcgt') a display profile carries: the
// profile describes the monitor as seen through them, so the monitor must
// receive every RGB through them, from the video card or from us.
class CalibrationCurves {
public:
    // None: every channel passes unchanged.
    CalibrationCurves() = default;
    explicit CalibrationCurves(std::array<CalibrationCurve, 3> channels);

    // The curves of the profile (the built-in sRGB profile has none). On
    // bytes or a calibration tag that Little CMS cannot read, returns
    // nothing and names the cause in `error`.
    static std::optional<CalibrationCurves> Read(const MonitorProfile& profile, std::string& error);

    bool Present() const { return channels_ != nullptr; }
    // Channel 0 red, 1 green, 2 blue; `value` 0..1.
    double Channel(int channel, double value) const;
    Rgb Apply(Rgb rgb) const;
    // The drive value 0..1 that channel `channel` turns into `received`,
    // found by bisection (calibration curves rise or fall monotonically);
    // where a curve is flat, one of the values it is flat over; outside the
    // curve's range, the end nearest to it.
    double Input(int channel, double received) const;
    // As Input, but beyond the curve's range the curve is continued along
    // its end (its slope over the last 1/255 of the drive, one entry of a
    // 256-entry table), giving a drive below 0 or above 1: where the
    // monitor's response continues to for a level it receives though no
    // drive gives it. The end itself where the curve is flat there.
    double InputContinued(int channel, double received) const;

private:
    std::shared_ptr<const std::array<CalibrationCurve, 3>> channels_;
};

}  // namespace vsgv8
