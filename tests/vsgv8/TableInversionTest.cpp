// A profile's forward table and its inverse on small tables made here, each
// built to show one way the inversion can go wrong: a crease that stalls
// Newton's method, a start far from the answer, a flat region, a coarse
// grid, parametric curves in doubles.
#include "TableInversion.h"
#include "TableModel.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace chromamatch {

using vsgv8::Rgb;
using vsgv8::TableInversion;
using vsgv8::TableModel;
using vsgv8::XyzColour;

namespace {

// Relative PCS XYZ (the white's Y about 1) of a drive RGB.
using Display = std::function<XyzColour(double r, double g, double b)>;

int SampleDisplay(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto& display = *static_cast<const Display*>(cargo);
    const XyzColour c = display(in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0);
    // The XYZ connection space's encoding, u1Fixed15: 0x8000 is 1.0.
    for (const auto& [i, value] : {std::pair{0, c.X}, std::pair{1, c.Y}, std::pair{2, c.Z}})
        out[i] = static_cast<cmsUInt16Number>(std::lround(std::clamp(value * 32768.0, 0.0, 65535.0)));
    return 1;
}

// Grid points of a lookup table for red, green and blue.
using Grid = std::array<cmsUInt32Number, 3>;

// The forward model of an XYZ table profile of `display` on a grid of
// `points` a channel, with `curve` (null: none) before the table on each
// channel, read back as the library reads a profile.
std::unique_ptr<TableModel> MakeTable(const Display& display, Grid points, cmsToneCurve* curve = nullptr)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigXYZData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    if (curve) {
        cmsToneCurve* curves[3] = {curve, curve, curve};
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, curves));
    }
    cmsStage* lookup = cmsStageAllocCLut16bitGranular(nullptr, points.data(), 3, 3, nullptr);
    cmsStageSampleCLut16bit(lookup, SampleDisplay, const_cast<Display*>(&display), 0);
    cmsPipelineInsertStage(pipeline, cmsAT_END, lookup);
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    std::string error;
    auto model = TableModel::Read(profile, error);
    cmsCloseProfile(profile);
    EXPECT_TRUE(model) << error;
    return model;
}

// An additive display with a gamma of 2.2 and sRGB-like primaries.
XyzColour Additive(double r, double g, double b)
{
    r = std::pow(r, 2.2), g = std::pow(g, 2.2), b = std::pow(b, 2.2);
    return {0.44 * r + 0.36 * g + 0.16 * b, 0.22 * r + 0.72 * g + 0.06 * b, 0.01 * r + 0.09 * g + 0.72 * b};
}

// Red rises steeply up to 0.3 and slowly after, and green's cross-talk into
// X and Z changes sign there: every tetrahedron along r = 0.3 meets a
// neighbour of a very different slope, where Newton's steps overshoot and
// creep.
XyzColour Creased(double r, double g, double b)
{
    const double red = r < 0.3 ? 2 * r : 0.6 + (r - 0.3) * 0.4 / 0.7;
    const double green = std::pow(g, 2.2), blue = std::pow(b, 2.2);
    const double crossTalk = (r < 0.3 ? 0.03 : -0.03) * green;
    return {0.44 * red + 0.36 * green + 0.16 * blue + crossTalk, 0.22 * red + 0.72 * green + 0.06 * blue,
        0.01 * red + 0.09 * green + 0.72 * blue - crossTalk};
}

// The colour shown matches the one asked for to the inversion's tolerance:
// 1e-7 in x, y and Y.
::testing::AssertionResult Shows(const TableModel& model, Rgb rgb, XyzColour target)
{
    const XyzColour shown = model.Forward(rgb);
    const double ss = shown.X + shown.Y + shown.Z, st = target.X + target.Y + target.Z;
    const double miss = std::max({std::fabs(shown.X / ss - target.X / st), std::fabs(shown.Y / ss - target.Y / st),
        std::fabs(shown.Y - target.Y)});
    if (miss <= 1e-7)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missed by " << miss;
}

}  // namespace

// Every colour the table gives for an RGB of a dense lattice (which crosses
// the crease many times off the grid) is found again, shown exactly and not
// flagged, from any start: a search that stalls must not decide.
TEST(TableInversion, FindsEveryColourOfTheTableFromAnyStart)
{
    struct Table {
        const char* name;
        Display display;
        Grid points;
    };
    const Table tables[] = {
        {"creased, 5 points", Creased, {5, 5, 5}},
        {"creased, 9 points", Creased, {9, 9, 9}},
        {"creased, 7 by 3 by 5 points", Creased, {7, 3, 5}},
        {"additive, 3 points", Additive, {3, 3, 3}},
        {"additive, 4 points (no node at mid grey)", Additive, {4, 4, 4}},
    };
    const Rgb starts[] = {{0.5, 0.5, 0.5}, {1, 0, 0}, {0, 1, 1}, {0, 0, 0}};
    constexpr int Steps = 23;  // off every grid's nodes
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        const auto model = MakeTable(table.display, table.points);
        ASSERT_TRUE(model);
        const TableInversion inversion(*model);
        const double whiteY = model->Forward({1, 1, 1}).Y;
        int flagged = 0, missed = 0, exactMissed = 0;
        for (int r = 1; r <= Steps; ++r)
            for (int g = 1; g <= Steps; ++g)
                for (int b = 1; b <= Steps; ++b) {
                    const Rgb rgb = {double(r) / Steps, double(g) / Steps, double(b) / Steps};
                    const XyzColour target = model->Forward(rgb);
                    Rgb exact{};
                    exactMissed += !inversion.Exact(target, exact) || !Shows(*model, exact, target);
                    for (const Rgb& start : starts) {
                        const auto shown = inversion.Show(target, target.Y / whiteY, start);
                        flagged += shown.clipped;
                        missed += !Shows(*model, shown.rgb, target);
                    }
                }
        EXPECT_EQ(flagged, 0) << "colours of the table flagged clipped";
        EXPECT_EQ(missed, 0) << "colours of the table not shown";
        EXPECT_EQ(exactMissed, 0) << "colours the exact search does not find";
    }
}

// The flag says whether the RGB shows the colour: colours beyond the gamut
// (too bright, too saturated, darker than black) are flagged, whatever
// search ran, and shown at a colour of the table.
TEST(TableInversion, FlagsExactlyTheColoursItCannotShow)
{
    const auto model = MakeTable(Creased, {5, 5, 5});
    ASSERT_TRUE(model);
    const TableInversion inversion(*model);
    const XyzColour white = model->Forward({1, 1, 1});
    const XyzColour red = model->Forward({1, 0, 0});
    const XyzColour grey = model->Forward({0.5, 0.5, 0.5});
    struct Case {
        const char* name;
        XyzColour colour;
        bool clipped;
    };
    const Case cases[] = {
        {"brighter than the white", {white.X * 1.2, white.Y * 1.2, white.Z * 1.2}, true},
        {"beyond the red primary",
            {grey.X + 1.5 * (red.X - grey.X), grey.Y + 1.5 * (red.Y - grey.Y), grey.Z + 1.5 * (red.Z - grey.Z)}, true},
        {"the red primary itself", red, false},
        {"the white itself", white, false},
        {"on the crease", model->Forward({0.3, 0.6, 0.2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = inversion.Show(c.colour, c.colour.Y / white.Y, {0.5, 0.5, 0.5});
        EXPECT_EQ(shown.clipped, c.clipped);
        EXPECT_EQ(bool(Shows(*model, shown.rgb, c.colour)), !c.clipped);
        for (double channel : {shown.rgb.r, shown.rgb.g, shown.rgb.b}) {
            EXPECT_GE(channel, 0);
            EXPECT_LE(channel, 1);
        }
    }
}

// A profile is refused only when a colour it gives is found at no RGB, and
// the refusal names that RGB. Coarse grids, an encoding that clips a channel
// (a flat region), and small values all over (a scale far from 1) are not
// refused; a table that gives every RGB one chromaticity is.
TEST(TableInversion, RefusesOnlyATableWhoseColoursCannotBeFoundAgain)
{
    struct Table {
        const char* name;
        Display display;
        Grid points;
        bool accepted;
    };
    const Table tables[] = {
        {"coarse, 3 points", Additive, {3, 3, 3}, true},
        {"coarse, 5 points", Additive, {5, 5, 5}, true},
        {"coarse and not cubic, 2 by 5 by 3 points", Additive, {2, 5, 3}, true},
        {"a channel clipped by its encoding",
            [](double r, double g, double b) {
                const XyzColour c = Additive(r, g, b);
                return XyzColour{std::min(c.X, 0.5), c.Y, c.Z};
            },
            {9, 9, 9}, true},
        {"a hundredth of the scale",
            [](double r, double g, double b) {
                const XyzColour c = Additive(r, g, b);
                return XyzColour{c.X / 100, c.Y / 100, c.Z / 100};
            },
            {5, 5, 5}, true},
        {"grey only",
            [](double r, double g, double b) {
                const double v = (r + g + b) / 3;
                return XyzColour{0.9642 * v, v, 0.8249 * v};
            },
            {5, 5, 5}, false},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        const auto model = MakeTable(table.display, table.points);
        ASSERT_TRUE(model);
        std::string error;
        EXPECT_EQ(TableInversion(*model).Check(error), table.accepted) << error;
        if (!table.accepted) {
            EXPECT_NE(error.find("at RGB "), std::string::npos) << error;
        }
    }
}

// A parametric curve before the table is evaluated in doubles: with a
// two-point table that passes each channel through, the model is the curve.
TEST(TableModel, EvaluatesParametricCurvesInDoublePrecision)
{
    // ICC function type 3 (sRGB's): g, a, b, c, d.
    const double parameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, parameters);
    const auto model = MakeTable([](double r, double g, double b) { return XyzColour{r, g, b}; }, {2, 2, 2}, curve);
    cmsFreeToneCurve(curve);
    ASSERT_TRUE(model);
    const auto srgb = [&](double v) {
        return v >= parameters[4] ? std::pow(parameters[1] * v + parameters[2], parameters[0]) : parameters[3] * v;
    };
    for (double v : {0.01, 0.04, 0.2, 0.333333, 0.5, 0.77, 0.999}) {
        SCOPED_TRACE(v);
        const XyzColour c = model->Forward({v, v, v});
        EXPECT_NEAR(c.X, srgb(v), 1e-13);
        EXPECT_NEAR(c.Y, srgb(v), 1e-13);
    }
}

namespace {

// A display known exactly, written as an ICC v4 lutAtoBType (A curves, a
// lookup table, M curves, a matrix, B curves) to the XYZ connection space:
// per-channel sRGB-like curves of different gammas (ICC function type 3),
// a cross-talk between the channels in the lookup table, and sRGB's
// primaries adapted to D50. Every number is one the file holds exactly
// (s15Fixed16 parameters and matrix, 16-bit table nodes that are a linear
// map, which tetrahedral interpolation keeps), so the model below is the
// profile's forward transform, not an approximation of it.
struct V4Display {
    static double Fixed(double v) { return std::round(v * 65536) / 65536; }

    std::array<std::array<double, 5>, 3> curves{};  // g, a, b, c, d
    // The lookup table's map, in 16-bit codes: out = cross * in / 65535.
    std::array<std::array<int, 3>, 3> cross = {{{60000, 5535, 0}, {0, 62000, 3535}, {1000, 0, 64535}}};
    std::array<double, 9> matrix{};  // to the table values of u1Fixed15 XYZ

    V4Display()
    {
        const double gammas[] = {2.2, 2.4, 2.0};
        // The linear segment's slope meets the power at d, so that the curve
        // is continuous whatever the gamma.
        for (std::size_t c = 0; c < 3; ++c) {
            const double g = Fixed(gammas[c]), a = Fixed(1 / 1.055), b = Fixed(0.055 / 1.055), d = Fixed(0.04045);
            curves[c] = {g, a, b, Fixed(std::pow(a * d + b, g) / d), d};
        }
        const double d50Srgb[] = {0.4361, 0.3851, 0.1431, 0.2225, 0.7169, 0.0606, 0.0139, 0.0971, 0.7141};
        for (std::size_t i = 0; i < 9; ++i)
            matrix[i] = Fixed(d50Srgb[i] * 32768.0 / 65535.0);
    }

    double Curve(std::size_t c, double v) const
    {
        const auto& p = curves[c];
        return v >= p[4] ? std::pow(p[1] * v + p[2], p[0]) : p[3] * v;
    }

    XyzColour Light(Rgb rgb) const
    {
        const std::array<double, 3> lin = {Curve(0, rgb.r), Curve(1, rgb.g), Curve(2, rgb.b)};
        std::array<double, 3> mixed{};
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                mixed[r] += cross[r][c] * lin[c] / 65535.0;
        std::array<double, 3> xyz{};
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                xyz[r] += matrix[r * 3 + c] * mixed[c] * 65535.0 / 32768.0;
        return {xyz[0], xyz[1], xyz[2]};
    }

    // The bytes of the profile.
    std::string Write() const
    {
        cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
        cmsSetProfileVersion(profile, 4.3);
        cmsSetDeviceClass(profile, cmsSigDisplayClass);
        cmsSetColorSpace(profile, cmsSigRgbData);
        cmsSetPCS(profile, cmsSigXYZData);
        cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
        std::array<cmsToneCurve*, 3> a{};
        for (std::size_t c = 0; c < 3; ++c)
            a[c] = cmsBuildParametricToneCurve(nullptr, 4, curves[c].data());
        cmsToneCurve* identity = cmsBuildGamma(nullptr, 1.0);
        cmsToneCurve* identities[3] = {identity, identity, identity};
        std::array<cmsUInt16Number, 8 * 3> nodes{};
        for (std::size_t node = 0; node < 8; ++node)
            for (std::size_t out = 0; out < 3; ++out) {
                int sum = 0;
                for (std::size_t in = 0; in < 3; ++in)
                    sum += static_cast<int>(node >> (2 - in) & 1) * cross[out][in];
                nodes[node * 3 + out] = static_cast<cmsUInt16Number>(sum);
            }
        const double offset[3] = {0, 0, 0};
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, a.data()));
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 3, nodes.data()));
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, identities));
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocMatrix(nullptr, 3, 3, matrix.data(), offset));
        cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, identities));
        cmsWriteTag(profile, cmsSigAToB1Tag, pipeline);
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(profile, nullptr, &size);
        std::string bytes(size, '\0');
        cmsSaveProfileToMem(profile, bytes.data(), &size);
        cmsPipelineFree(pipeline);
        for (cmsToneCurve* curve : a)
            cmsFreeToneCurve(curve);
        cmsFreeToneCurve(identity);
        cmsCloseProfile(profile);
        return bytes;
    }

    // Whether the display shows `xyz` exactly: the linear light of its
    // channels (the matrix and the table's map undone) within 0..1, by
    // `margin` inside (positive) or outside (negative).
    bool Inside(XyzColour xyz, double margin) const
    {
        // Solve matrix * cross / 65535 * lin * 65535 / 32768 = xyz by Cramer.
        std::array<double, 9> m{};
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                for (std::size_t k = 0; k < 3; ++k)
                    m[r * 3 + c] += matrix[r * 3 + k] * cross[k][c] / 32768.0;
        const auto det = [](const std::array<double, 9>& a) {
            return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                a[2] * (a[3] * a[7] - a[4] * a[6]);
        };
        const double d = det(m);
        const double v[3] = {xyz.X, xyz.Y, xyz.Z};
        for (std::size_t c = 0; c < 3; ++c) {
            std::array<double, 9> replaced = m;
            for (std::size_t r = 0; r < 3; ++r)
                replaced[r * 3 + c] = v[r];
            const double lin = det(replaced) / d;
            if (!(lin >= margin && lin <= 1 - margin))
                return false;
        }
        return true;
    }
};

std::array<double, 2> UvOf(XyzColour c)
{
    const double d = c.X + 15 * c.Y + 3 * c.Z;
    return {4 * c.X / d, 9 * c.Y / d};
}

}  // namespace

// The v4 profile over the chromaticity plane at the stimulus luminance (13
// of the white's 80 cd/m2), every twelfth plane pixel (1/1180 u'v' a pixel)
// and every pixel of a window around each primary's and secondary's
// chromaticity: the colours the display shows are shown exactly (by the
// model, not by the library's own forward table) and not flagged; those
// it cannot are flagged. Colours within 1e-5 of the gamut's surface (in
// the channels' linear light) count either way.
TEST(TableInversion, AV4LutAtoBProfileOfAKnownDisplayIsInvertedExactly)
{
    const V4Display display;
    const std::string bytes = display.Write();
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    ASSERT_TRUE(profile);
    std::string error;
    const auto model = TableModel::Read(profile, error);
    cmsCloseProfile(profile);
    ASSERT_TRUE(model) << error;
    const TableInversion inversion(*model);
    ASSERT_TRUE(inversion.Check(error)) << error;

    constexpr double Luminance = 13.0 / 80.0;
    constexpr double PixelsPerUnit = 1180;
    std::vector<std::array<int, 2>> pixels;
    for (int px = 0; px < 770; px += 12)
        for (int py = 0; py < 710; py += 12)
            pixels.push_back({px, py});
    for (const Rgb corner :
        std::initializer_list<Rgb>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}) {
        const auto uv = UvOf(display.Light(corner));
        const int cx = static_cast<int>(uv[0] * PixelsPerUnit), cy = static_cast<int>(uv[1] * PixelsPerUnit);
        for (int dx = -10; dx <= 10; ++dx)
            for (int dy = -10; dy <= 10; ++dy)
                pixels.push_back({cx + dx, cy + dy});
    }
    std::vector<double> duv;
    double worstY = 0;
    int inside = 0, outside = 0, falseClips = 0, missedClips = 0;
    for (const auto& [px, py] : pixels) {
        const double u = px / PixelsPerUnit, v = py / PixelsPerUnit;
        if (!(v > 0))
            continue;
        // u'v' to XYZ at Y.
        const double x = 9 * u / (6 * u - 16 * v + 12), y = 4 * v / (6 * u - 16 * v + 12);
        if (!(x > 0 && y > 0 && x + y < 1))
            continue;
        const XyzColour target = {x * Luminance / y, Luminance, (1 - x - y) * Luminance / y};
        const bool in = display.Inside(target, 1e-5), out = !display.Inside(target, -1e-5);
        if (!in && !out)
            continue;
        const auto shown = inversion.Show(target, Luminance / model->Forward({1, 1, 1}).Y, {0.5, 0.5, 0.5});
        const XyzColour light = display.Light(shown.rgb);
        const auto a = UvOf(light), b = UvOf(target);
        const double miss = std::hypot(a[0] - b[0], a[1] - b[1]);
        if (in) {
            ++inside;
            falseClips += shown.clipped;
            duv.push_back(miss);
            worstY = std::max(worstY, std::fabs(light.Y / target.Y - 1));
        } else {
            ++outside;
            missedClips += !shown.clipped && miss > 1e-4;
        }
    }
    ASSERT_GT(inside, 1000);
    ASSERT_GT(outside, 1000);
    std::sort(duv.begin(), duv.end());
    const double p95 = duv[duv.size() * 95 / 100], worst = duv.back();
    std::cout << "v4 lutAtoB, known display: " << inside << " inside, du'v' p95 " << p95 << " max " << worst
              << ", |dY| max " << worstY << ", " << falseClips << " flagged clipped; " << outside << " outside, "
              << missedClips << " not flagged\n";
    EXPECT_LE(p95, 1e-7);
    EXPECT_LE(worst, 1e-6);
    EXPECT_LE(worstY, 5e-6);
    EXPECT_EQ(falseClips, 0);
    EXPECT_EQ(missedClips, 0);
}

}  // namespace chromamatch
