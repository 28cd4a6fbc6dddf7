#include "plot/MonitorGamut.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace chromamatch {

namespace {

// sRGB's primaries and white, CIE 1931 xy, and their luminances as a share
// of the white's (IEC 61966-2-1).
const std::array<XyChromaticity, 3> Primaries = {{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
constexpr double BlueLuminance = 0.0722;

// A matrix/shaper profile of those primaries with linear curves, written to
// path.
void WriteMatrixProfile(const std::string& path)
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{Primaries[0].x, Primaries[0].y, 1.0}, {Primaries[1].x, Primaries[1].y, 1.0},
        {Primaries[2].x, Primaries[2].y, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
    cmsCloseProfile(profile);
    cmsFreeToneCurve(linear);
}

double DistanceToSegment(UvChromaticity p, UvChromaticity a, UvChromaticity b)
{
    const double du = b.u - a.u, dv = b.v - a.v;
    const double t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / (du * du + dv * dv), 0.0, 1.0);
    return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

// Positive inside the triangle (counter-clockwise corners), negative outside.
double SignedInside(UvChromaticity p, const std::array<UvChromaticity, 3>& t)
{
    double inside = HUGE_VAL;
    for (int i = 0; i < 3; ++i) {
        const UvChromaticity a = t[i], b = t[(i + 1) % 3];
        const double cross = (b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u);
        inside = std::min(inside, cross / std::hypot(b.u - a.u, b.v - a.v));
    }
    return inside;
}

double Nearest(const std::vector<UvChromaticity>& outline, UvChromaticity corner)
{
    double best = HUGE_VAL;
    for (const UvChromaticity& p : outline)
        best = std::min(best, std::hypot(p.u - corner.u, p.v - corner.v));
    return best;
}

}  // namespace

TEST(MonitorGamutOutline, OfAMatrixProfileFollowsItsPrimariesTriangle)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("matrix.icc").toStdString();
    WriteMatrixProfile(path);
    std::array<UvChromaticity, 3> triangle;
    for (int i = 0; i < 3; ++i)
        triangle[i] = XyToUv(Primaries[i].x, Primaries[i].y);
    // Profiles store the primaries in 16.16 fixed point, adapted to D50 and
    // back: the outline meets them to about 1e-5.
    constexpr double Tolerance = 1e-4;

    // Below every primary's luminance, each primary can be shown, and the
    // outline is the triangle itself.
    const std::vector<UvChromaticity> low = MonitorGamutOutline(path, 0.05);
    ASSERT_GT(low.size(), 100u);
    for (const UvChromaticity& p : low) {
        double edge = HUGE_VAL;
        for (int i = 0; i < 3; ++i)
            edge = std::min(edge, DistanceToSegment(p, triangle[i], triangle[(i + 1) % 3]));
        ASSERT_LT(edge, Tolerance) << p.u << ", " << p.v;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Nearest(low, triangle[i]), 0.005) << "primary " << i;

    // At 13 of 80 cd/m2 blue would need its channel at 0.1625 / 0.0722 = 2.25:
    // the corner is cut off, the rest stays on the triangle.
    const double stimulus = 13.0 / 80.0;
    ASSERT_GT(stimulus, BlueLuminance);
    const std::vector<UvChromaticity> slice = MonitorGamutOutline(path, stimulus);
    for (const UvChromaticity& p : slice)
        ASSERT_GT(SignedInside(p, triangle), -Tolerance) << p.u << ", " << p.v;
    EXPECT_LT(Nearest(slice, triangle[0]), 0.005) << "red";
    EXPECT_LT(Nearest(slice, triangle[1]), 0.005) << "green";
    EXPECT_GT(Nearest(slice, triangle[2]), 0.02) << "blue cannot be shown at that luminance";
}

TEST(MonitorGamutOutline, RefusesWhatIsNotAReadableRgbProfile)
{
    QTemporaryDir dir;
    const std::string lab = dir.filePath("lab.icc").toStdString();
    cmsHPROFILE profile = cmsCreateLab4Profile(nullptr);
    ASSERT_TRUE(cmsSaveProfileToFile(profile, lab.c_str()));
    cmsCloseProfile(profile);
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", dir.filePath("none.icc").toStdString(), "cannot read the ICC profile"},
        {"Lab profile", lab, "is not an RGB profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            MonitorGamutOutline(c.path, 0.1625);
            ADD_FAILURE() << "not refused";
        } catch (const MonitorProfileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace chromamatch
