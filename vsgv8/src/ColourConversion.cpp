#include "ColourConversion.h"

#include "TableInversion.h"
#include "TableModel.h"

#include <lcms2.h>

#include <cmath>

namespace vsgv8 {

namespace {

using Matrix = std::array<double, 9>;

// A monitor RGB channel this far outside 0..1 counts as clipped: a fortieth
// of an 8-bit step.
constexpr double ClipTolerance = 1e-4;

// How far the colour of the RGB found through matrix and curves may miss the
// one asked for and still count as shown: 1e-4 of the colour's own X + Y +
// Z. The evaluation in doubles is far below; the profile's s15.16 colorants
// differ from the primaries measured by up to some 1e-5, and a colour that
// close to a corner of the gamut (its white, a primary) is the corner.
constexpr double RoundTripTolerance = 1e-4;

Matrix Multiply(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return r;
}

XyzColour Apply(const Matrix& m, XyzColour v)
{
    return {m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
        m[6] * v.X + m[7] * v.Y + m[8] * v.Z};
}

bool Invert(const Matrix& m, Matrix& inverse)
{
    const double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    inverse = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
        (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
        (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
    return true;
}

// Bradford chromatic adaptation from `source` white to `target` white, the
// transform ICC v4 prescribes for the chromatic adaptation tag.
Matrix Bradford(XyzColour source, XyzColour target)
{
    const Matrix cone = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
    Matrix coneInverse{};
    Invert(cone, coneInverse);
    const XyzColour s = Apply(cone, source);
    const XyzColour t = Apply(cone, target);
    const Matrix scale = {t.X / s.X, 0, 0, 0, t.Y / s.Y, 0, 0, 0, t.Z / s.Z};
    return Multiply(coneInverse, Multiply(scale, cone));
}

bool ShowsColour(XyzColour shown, XyzColour wanted)
{
    const double tolerance = RoundTripTolerance * (wanted.X + wanted.Y + wanted.Z);
    return std::fabs(shown.X - wanted.X) <= tolerance && std::fabs(shown.Y - wanted.Y) <= tolerance &&
        std::fabs(shown.Z - wanted.Z) <= tolerance;
}

}  // namespace

struct ColourConverter::Handles {
    std::string lastError;
    cmsContext context = nullptr;
    cmsHTRANSFORM toMonitor = nullptr;
    // With a profile whose forward transform is a table: that table, which
    // the colour is found through (toMonitor, the inverse table, only gives
    // the search its start).
    std::shared_ptr<const TableModel> table;
    std::unique_ptr<TableInversion> inversion;
    // With matrix and curves: them, evaluated and inverted in doubles.
    std::unique_ptr<TableModel> shaper;

    ~Handles()
    {
        if (toMonitor)
            cmsDeleteTransform(toMonitor);
        if (context)
            cmsDeleteContext(context);
    }
};

namespace {

struct ProfileCloser {
    void operator()(void* profile) const
    {
        if (profile)
            cmsCloseProfile(profile);
    }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

}  // namespace

std::unique_ptr<ColourConverter> ColourConverter::Create(
    const MonitorProfile& profile, double whiteLuminance, std::string& error)
{
    auto handles = std::make_unique<Handles>();
    handles->context = cmsCreateContext(nullptr, &handles->lastError);
    if (!handles->context) {
        error = "Little CMS cannot start";
        return nullptr;
    }
    cmsSetLogErrorHandlerTHR(handles->context, CollectLittleCmsError);
    const auto withCause = [&](std::string text) {
        if (!handles->lastError.empty())
            text += " (" + handles->lastError + ")";
        return text;
    };

    Profile monitor(profile.Open(handles->context));
    const std::string name = profile.Name();
    if (!monitor) {
        error = withCause("cannot read " + name);
        return nullptr;
    }
    if (cmsGetColorSpace(monitor.get()) != cmsSigRgbData) {
        error = name + " is not an RGB profile";
        return nullptr;
    }
    const cmsProfileClassSignature kind = cmsGetDeviceClass(monitor.get());
    if (kind != cmsSigDisplayClass && kind != cmsSigOutputClass) {
        error = name + " is not a display (or output) profile, so it does not describe what a monitor shows";
        return nullptr;
    }
    // Little CMS, and the profile makers, take a forward table before
    // matrix and curves when a profile has both.
    const bool tableBased = cmsIsTag(monitor.get(), cmsSigAToB1Tag) || cmsIsTag(monitor.get(), cmsSigAToB0Tag);
    if (!tableBased && !cmsIsMatrixShaper(monitor.get())) {
        error = name + " has no forward transform: neither an AToB table nor matrix and curves";
        return nullptr;
    }

    // The monitor's white and the adaptation of colours seen against it to
    // the D50 profile connection space. A chromatic adaptation tag (ICC v4,
    // and v2 profiles that carry one) is that adaptation, and the white is
    // what it maps to D50; without the tag the media white point is the
    // monitor's own white (ICC v2), adapted with Bradford.
    const cmsCIEXYZ* d50 = cmsD50_XYZ();
    const XyzColour pcsWhite{d50->X, d50->Y, d50->Z};
    Matrix adaptation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    XyzColour white = pcsWhite;
    if (const auto* chad = static_cast<const double*>(cmsReadTag(monitor.get(), cmsSigChromaticAdaptationTag))) {
        Matrix inverse{};
        for (int i = 0; i < 9; ++i)
            adaptation[i] = chad[i];
        if (!Invert(adaptation, inverse)) {
            error = name + " has a singular chromatic adaptation matrix";
            return nullptr;
        }
        white = Apply(inverse, pcsWhite);
    } else if (const auto* media = static_cast<const cmsCIEXYZ*>(cmsReadTag(monitor.get(), cmsSigMediaWhitePointTag))) {
        if (!(media->Y > 0)) {
            error = name + " has a media white point without luminance";
            return nullptr;
        }
        white = {media->X / media->Y, 1.0, media->Z / media->Y};
        adaptation = Bradford(white, pcsWhite);
    }

    Profile xyz(cmsCreateXYZProfileTHR(handles->context));
    if (!xyz) {
        error = withCause("Little CMS cannot create an XYZ profile");
        return nullptr;
    }
    handles->toMonitor = cmsCreateTransformTHR(
        handles->context, xyz.get(), TYPE_XYZ_DBL, monitor.get(), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    if (tableBased) {
        // The inverse table only starts the search: without one, it starts
        // at mid grey.
        handles->lastError.clear();
        std::string cause;
        handles->table = TableModel::Read(monitor.get(), cause);
        if (handles->table)
            handles->inversion = std::make_unique<TableInversion>(*handles->table);
        if (!handles->table || !handles->inversion->Check(cause)) {
            error = withCause(name + " " + cause);
            return nullptr;
        }
        return std::unique_ptr<ColourConverter>(new ColourConverter(std::move(handles), adaptation, whiteLuminance));
    }
    std::string cause;
    handles->shaper = TableModel::ReadMatrixShaper(monitor.get(), cause);
    if (!handles->shaper) {
        error = withCause(name + " " + cause);
        return nullptr;
    }
    return std::unique_ptr<ColourConverter>(new ColourConverter(std::move(handles), adaptation, whiteLuminance));
}

ColourConverter::ColourConverter(
    std::unique_ptr<Handles> handles, const std::array<double, 9>& adaptation, double whiteLuminance)
    : handles_(std::move(handles)), adaptation_(adaptation), whiteLuminance_(whiteLuminance)
{}

ColourConverter::~ColourConverter() = default;

Conversion ClipToMonitor(Rgb rgb)
{
    bool clipped = false;
    for (double* channel : {&rgb.r, &rgb.g, &rgb.b}) {
        if (std::isnan(*channel)) {
            *channel = 0;
            clipped = true;
        } else if (*channel < 0 || *channel > 1) {
            clipped = clipped || *channel < -ClipTolerance || *channel > 1 + ClipTolerance;
            *channel = *channel < 0 ? 0.0 : 1.0;
        }
    }
    return {rgb, clipped};
}

Conversion ColourConverter::FromXyY(double x, double y, double luminance) const
{
    if (luminance == 0)
        return {{0, 0, 0}, false};
    // Relative to the monitor's white, whose luminance is 1.
    const double Y = luminance / whiteLuminance_;
    const XyzColour seen{x * Y / y, Y, (1 - x - y) * Y / y};
    const XyzColour pcs = Apply(adaptation_, seen);
    return handles_->inversion ? ThroughTable(pcs, Y) : ThroughMatrix(pcs);
}

Conversion ColourConverter::ThroughTable(XyzColour pcs, double luminance) const
{
    // The inverse table's answer, where there is one, is the search's start.
    double in[3] = {pcs.X, pcs.Y, pcs.Z};
    double out[3] = {0.5, 0.5, 0.5};
    if (handles_->toMonitor)
        cmsDoTransform(handles_->toMonitor, in, out, 1);
    for (double& channel : out)
        if (!std::isfinite(channel))
            channel = 0.5;
    return handles_->inversion->Show(pcs, luminance, {out[0], out[1], out[2]});
}

Conversion ColourConverter::ThroughMatrix(XyzColour pcs) const
{
    const Rgb rgb = handles_->shaper->ClippedInverse(pcs);
    if (!std::isfinite(rgb.r) || !std::isfinite(rgb.g) || !std::isfinite(rgb.b))
        return ClipToMonitor(rgb);
    // Clipped exactly when the RGB, each channel put on the range, does not
    // show the colour.
    return {rgb, !ShowsColour(handles_->shaper->Forward(rgb), pcs)};
}

std::function<XyzColour(Rgb drive)> ColourConverter::ForwardLight() const
{
    if (!handles_->table)
        return {};
    return [table = handles_->table](Rgb drive) { return table->Forward(drive); };
}

}  // namespace vsgv8
