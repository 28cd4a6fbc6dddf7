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
#include <memory>
#include <string>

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

// The forward model of an XYZ table profile of `display` on a grid of
// `points` a channel, with `curve` (null: none) before the table on each
// channel, read back as the library reads a profile.
std::unique_ptr<TableModel> MakeTable(const Display& display, int points, cmsToneCurve* curve = nullptr)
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
    cmsStage* lookup = cmsStageAllocCLut16bit(nullptr, static_cast<cmsUInt32Number>(points), 3, 3, nullptr);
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
        int points;
    };
    const Table tables[] = {
        {"creased, 5 points", Creased, 5},
        {"creased, 9 points", Creased, 9},
        {"additive, 3 points", Additive, 3},
        {"additive, 4 points (no node at mid grey)", Additive, 4},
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
    const auto model = MakeTable(Creased, 5);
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
        int points;
        bool accepted;
    };
    const Table tables[] = {
        {"coarse, 3 points", Additive, 3, true},
        {"coarse, 5 points", Additive, 5, true},
        {"a channel clipped by its encoding",
            [](double r, double g, double b) {
                const XyzColour c = Additive(r, g, b);
                return XyzColour{std::min(c.X, 0.5), c.Y, c.Z};
            },
            9, true},
        {"a hundredth of the scale",
            [](double r, double g, double b) {
                const XyzColour c = Additive(r, g, b);
                return XyzColour{c.X / 100, c.Y / 100, c.Z / 100};
            },
            5, true},
        {"grey only",
            [](double r, double g, double b) {
                const double v = (r + g + b) / 3;
                return XyzColour{0.9642 * v, v, 0.8249 * v};
            },
            5, false},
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
    const auto model = MakeTable([](double r, double g, double b) { return XyzColour{r, g, b}; }, 2, curve);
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

}  // namespace chromamatch
