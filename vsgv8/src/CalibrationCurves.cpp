#include "CalibrationCurves.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>

namespace vsgv8 {

namespace {

double Clamped(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

// Little CMS reads a calibration tag's formula as its parametric curve of
// type 5, Y = (a·X + b)^g + e above d, with g = gamma, a = (max - min)^(1/g),
// e = min and b, c, d, f 0; and a table as a 16-bit tabulated curve holding
// the tag's own entries (8-bit entries scaled by 257).
CalibrationCurve FromToneCurve(const cmsToneCurve* curve)
{
    if (cmsGetToneCurveParametricType(curve) == 5) {
        const double* p = cmsGetToneCurveParams(curve);
        if (p[2] == 0 && p[3] == 0 && p[4] == 0 && p[6] == 0 && p[0] > 0 && p[1] >= 0)
            return CalibrationCurve::Formula(p[0], p[5], p[5] + std::pow(p[1], p[0]));
    }
    const cmsUInt32Number count = cmsGetToneCurveEstimatedTableEntries(curve);
    const cmsUInt16Number* table = cmsGetToneCurveEstimatedTable(curve);
    std::vector<double> samples(count);
    for (cmsUInt32Number i = 0; i < count; ++i)
        samples[i] = table[i] / 65535.0;
    return CalibrationCurve::Table(std::move(samples));
}

}  // namespace

CalibrationCurve CalibrationCurve::Table(std::vector<double> samples)
{
    CalibrationCurve curve;
    curve.samples_ = std::move(samples);
    return curve;
}

CalibrationCurve CalibrationCurve::Formula(double gamma, double min, double max)
{
    CalibrationCurve curve;
    curve.gamma_ = gamma;
    curve.min_ = min;
    curve.max_ = max;
    return curve;
}

double CalibrationCurve::operator()(double value) const
{
    const double x = Clamped(value);
    if (samples_.empty())
        return Clamped(min_ + (max_ - min_) * std::pow(x, gamma_));
    if (samples_.size() == 1)
        return Clamped(samples_[0]);
    const double position = x * static_cast<double>(samples_.size() - 1);
    const auto below = std::min(static_cast<std::size_t>(position), samples_.size() - 2);
    const double fraction = position - static_cast<double>(below);
    return Clamped(samples_[below] + fraction * (samples_[below + 1] - samples_[below]));
}

CalibrationCurves::CalibrationCurves(std::array<CalibrationCurve, 3> channels)
    : channels_(std::make_shared<const std::array<CalibrationCurve, 3>>(std::move(channels)))
{}

std::optional<CalibrationCurves> CalibrationCurves::Read(const MonitorProfile& profile, std::string& error)
{
    if (profile.BuiltIn())
        return CalibrationCurves();
    std::string lastError;
    cmsContext context = cmsCreateContext(nullptr, &lastError);
    if (!context) {
        error = "Little CMS cannot start";
        return std::nullopt;
    }
    cmsSetLogErrorHandlerTHR(context, CollectLittleCmsError);
    std::optional<CalibrationCurves> curves;
    if (cmsHPROFILE handle = profile.Open(context)) {
        if (!cmsIsTag(handle, cmsSigVcgtTag)) {
            curves = CalibrationCurves();
        } else if (const auto* tag = static_cast<cmsToneCurve* const*>(cmsReadTag(handle, cmsSigVcgtTag))) {
            curves = CalibrationCurves({FromToneCurve(tag[0]), FromToneCurve(tag[1]), FromToneCurve(tag[2])});
        } else {
            error = profile.Name() + " has calibration curves (vcgt) that cannot be read";
        }
        cmsCloseProfile(handle);
    } else {
        error = "cannot read " + profile.Name();
    }
    if (!curves && !lastError.empty())
        error += " (" + lastError + ")";
    cmsDeleteContext(context);
    return curves;
}

double CalibrationCurves::Channel(int channel, double value) const
{
    return channels_ ? (*channels_)[static_cast<std::size_t>(channel)](value) : value;
}

Rgb CalibrationCurves::Apply(Rgb rgb) const
{
    if (!channels_)
        return rgb;
    return {Channel(0, rgb.r), Channel(1, rgb.g), Channel(2, rgb.b)};
}

double CalibrationCurves::Input(int channel, double received) const
{
    if (!channels_)
        return received;
    const CalibrationCurve& curve = (*channels_)[static_cast<std::size_t>(channel)];
    const bool rising = curve(1) >= curve(0);
    double low = 0, high = 1;
    // 60 halvings take the interval below a double's resolution of 0..1.
    for (int i = 0; i < 60; ++i) {
        const double middle = 0.5 * (low + high);
        ((curve(middle) < received) == rising ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

double CalibrationCurves::InputContinued(int channel, double received) const
{
    if (!channels_)
        return received;
    const CalibrationCurve& curve = (*channels_)[static_cast<std::size_t>(channel)];
    const double atZero = curve(0), atOne = curve(1);
    if (received >= std::min(atZero, atOne) && received <= std::max(atZero, atOne))
        return Input(channel, received);
    constexpr double Step = 1.0 / 255;
    const bool rising = atOne >= atZero;
    const bool pastOne = rising ? received > atOne : received < atOne;
    const double end = pastOne ? 1 : 0;
    const double slope = pastOne ? (atOne - curve(1 - Step)) / Step : (curve(Step) - atZero) / Step;
    if (!(std::abs(slope) > 0) || !std::isfinite(slope))
        return end;
    return end + (received - curve(end)) / slope;
}

}  // namespace vsgv8
