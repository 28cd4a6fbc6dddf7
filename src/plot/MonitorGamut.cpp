#include "plot/MonitorGamut.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace chromamatch {

namespace {

using Matrix = std::array<double, 9>;  // row-major

struct ContextCloser {
    void operator()(cmsContext c) const { cmsDeleteContext(c); }
};
struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformCloser {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};

bool Invert(const Matrix& m, Matrix& inverse)
{
    const double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (!(std::abs(det) > 1e-12))
        return false;
    inverse = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
        (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
        (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
    return true;
}

// The profile's forward model, RGB 0..1 to XYZ relative to the monitor's own
// white (Y = 1 at RGB 1, 1, 1).
class ForwardModel {
public:
    explicit ForwardModel(const std::string& path)
    {
        context_.reset(cmsCreateContext(nullptr, nullptr));
        if (!context_)
            throw MonitorProfileError("Little CMS cannot start");
        const std::string name = path.empty() ? "the built-in sRGB profile" : "the ICC profile " + path;
        std::unique_ptr<void, ProfileCloser> monitor(path.empty()
                ? cmsCreate_sRGBProfileTHR(context_.get())
                : cmsOpenProfileFromFileTHR(context_.get(), path.c_str(), "r"));
        if (!monitor)
            throw MonitorProfileError("cannot read " + name);
        if (cmsGetColorSpace(monitor.get()) != cmsSigRgbData)
            throw MonitorProfileError(name + " is not an RGB profile");
        std::unique_ptr<void, ProfileCloser> xyz(cmsCreateXYZProfileTHR(context_.get()));
        transform_.reset(xyz ? cmsCreateTransformTHR(context_.get(), monitor.get(), TYPE_RGB_DBL, xyz.get(),
                                   TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, 0)
                             : nullptr);
        if (!transform_)
            throw MonitorProfileError("cannot convert colours from the monitor through " + name);

        // From the D50 connection space back to the monitor's white: the
        // inverse of the chromatic adaptation tag where there is one, else
        // Bradford from D50 to the media white point (ICC v2), else none.
        if (const auto* chad = static_cast<const double*>(cmsReadTag(monitor.get(), cmsSigChromaticAdaptationTag))) {
            Matrix m;
            std::copy(chad, chad + 9, m.begin());
            if (!Invert(m, fromPcs_))
                throw MonitorProfileError(name + " has a singular chromatic adaptation matrix");
            useMatrix_ = true;
        } else if (const auto* media =
                       static_cast<const cmsCIEXYZ*>(cmsReadTag(monitor.get(), cmsSigMediaWhitePointTag))) {
            if (!(media->Y > 0))
                throw MonitorProfileError(name + " has a media white point without luminance");
            mediaWhite_ = {media->X / media->Y, 1.0, media->Z / media->Y};
            useBradford_ = true;
        }
    }

    cmsCIEXYZ operator()(double r, double g, double b) const
    {
        double rgb[3] = {r, g, b};
        cmsCIEXYZ pcs{};
        cmsDoTransform(transform_.get(), rgb, &pcs, 1);
        if (useMatrix_) {
            const Matrix& m = fromPcs_;
            return {m[0] * pcs.X + m[1] * pcs.Y + m[2] * pcs.Z, m[3] * pcs.X + m[4] * pcs.Y + m[5] * pcs.Z,
                m[6] * pcs.X + m[7] * pcs.Y + m[8] * pcs.Z};
        }
        if (useBradford_) {
            cmsCIEXYZ seen{};
            cmsAdaptToIlluminant(&seen, cmsD50_XYZ(), &mediaWhite_, &pcs);
            return seen;
        }
        return pcs;
    }

private:
    std::unique_ptr<_cmsContext_struct, ContextCloser> context_;
    std::unique_ptr<void, TransformCloser> transform_;
    Matrix fromPcs_{};
    bool useMatrix_ = false;
    bool useBradford_ = false;
    cmsCIEXYZ mediaWhite_{};
};

UvChromaticity Chromaticity(const cmsCIEXYZ& c)
{
    const double d = c.X + 15 * c.Y + 3 * c.Z;
    return {4 * c.X / d, 9 * c.Y / d};
}

// Samples along each face's axis, and bisection steps to the luminance.
constexpr int Steps = 256;
constexpr int Bisections = 40;

}  // namespace

std::vector<UvChromaticity> MonitorGamutOutline(const std::string& profilePath, double relativeLuminance)
{
    const ForwardModel model(profilePath);
    const double target = relativeLuminance;
    const UvChromaticity white = Chromaticity(model(1, 1, 1));

    // The colours of one luminance form a slice through the RGB cube; its
    // edge lies on the cube's faces. On each face (one channel held at 0 or
    // 1) a second channel is stepped and the third bisected to the
    // luminance, in both roles, so that steep and flat stretches of the
    // edge are both sampled. A display's luminance grows with each channel.
    std::vector<UvChromaticity> points;
    for (int fixed = 0; fixed < 3; ++fixed)
        for (const double level : {0.0, 1.0})
            for (int stepped = 0; stepped < 3; ++stepped) {
                if (stepped == fixed)
                    continue;
                const int sought = 3 - fixed - stepped;
                for (int i = 0; i <= Steps; ++i) {
                    std::array<double, 3> rgb{};
                    rgb[fixed] = level;
                    rgb[stepped] = static_cast<double>(i) / Steps;
                    const auto luminance = [&](double value) {
                        rgb[sought] = value;
                        return model(rgb[0], rgb[1], rgb[2]).Y;
                    };
                    if (!(luminance(0) <= target && target <= luminance(1)))
                        continue;
                    double lo = 0, hi = 1;
                    for (int k = 0; k < Bisections; ++k) {
                        const double mid = (lo + hi) / 2;
                        (luminance(mid) < target ? lo : hi) = mid;
                    }
                    rgb[sought] = (lo + hi) / 2;
                    const cmsCIEXYZ c = model(rgb[0], rgb[1], rgb[2]);
                    if (c.X + 15 * c.Y + 3 * c.Z > 0)
                        points.push_back(Chromaticity(c));
                }
            }
    if (points.size() < 3)
        throw MonitorProfileError("the monitor shows no colour at that luminance");
    // The slice holds the white's chromaticity (the grey of that luminance),
    // so its edge is ordered by the angle about the white.
    std::sort(points.begin(), points.end(), [&](const UvChromaticity& a, const UvChromaticity& b) {
        return std::atan2(a.v - white.v, a.u - white.u) < std::atan2(b.v - white.v, b.u - white.u);
    });
    return points;
}

}  // namespace chromamatch
