// Which colours the library counts as clipped, judged against an independent
// model of each monitor: its primaries and white as chromaticities, and the
// linear RGB that a CIE colour needs on it.
#include "ProfileFiles.h"
#include "StimulusTestSupport.h"

#include "chromaticity/Plane.h"
#include "experiment/ExperimentState.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace chromamatch {

using namespace stimulus_test;

namespace {

constexpr char DebianSrgb[] = "/usr/share/color/icc/ghostscript/srgb.icc";
constexpr char DebianAdobeRgb[] = "/usr/share/color/icc/ghostscript/a98.icc";
constexpr double WhiteLuminance = 80;  // the library's default, cd/m2

struct Chromaticity {
    double x, y;
};

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;  // rows

Vector Times(const Matrix& m, const Vector& v)
{
    Vector r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Matrix Inverse(const Matrix& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
        m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cofactor of m[j][i], by the cyclic rule.
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

// A display seen against its own white: linear RGB to CIE XYZ with the white
// at Y = 1 (the primaries scaled so that RGB (1, 1, 1) is the white, as in
// SMPTE RP 177).
struct MonitorModel {
    Matrix toXyz;
    Matrix toRgb;

    MonitorModel(Chromaticity red, Chromaticity green, Chromaticity blue, Chromaticity white)
    {
        Matrix primaries;
        const Chromaticity p[3] = {red, green, blue};
        for (int c = 0; c < 3; ++c) {
            primaries[0][c] = p[c].x / p[c].y;
            primaries[1][c] = 1;
            primaries[2][c] = (1 - p[c].x - p[c].y) / p[c].y;
        }
        const Vector whiteXyz = {white.x / white.y, 1, (1 - white.x - white.y) / white.y};
        const Vector scale = Times(Inverse(primaries), whiteXyz);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                toXyz[r][c] = primaries[r][c] * scale[c];
        toRgb = Inverse(toXyz);
    }

    // The (x, y, Y in cd/m2) the library takes for this linear RGB.
    Vector ColourOf(const Vector& rgb) const
    {
        const Vector xyz = Times(toXyz, rgb);
        const double sum = xyz[0] + xyz[1] + xyz[2];
        return {xyz[0] / sum, xyz[1] / sum, xyz[1] * WhiteLuminance};
    }

    Vector LinearRgb(double x, double y, double luminance) const
    {
        const double Y = luminance / WhiteLuminance;
        return Times(toRgb, {x * Y / y, Y, (1 - x - y) * Y / y});
    }
};

constexpr Chromaticity D65 = {0.3127, 0.3290};
constexpr Chromaticity SrgbRed = {0.64, 0.33}, SrgbGreen = {0.30, 0.60}, SrgbBlue = {0.15, 0.06};
// IEC 61966-2-1 for sRGB; Adobe RGB (1998) differs only in its green.
const MonitorModel Srgb(SrgbRed, SrgbGreen, SrgbBlue, D65);
const MonitorModel AdobeRgb(SrgbRed, {0.21, 0.71}, SrgbBlue, D65);
// The generated profiles: sRGB's primaries about a 9300 K white.
constexpr Chromaticity White9300K = {0.2848, 0.2932};
const MonitorModel Generated(SrgbRed, SrgbGreen, SrgbBlue, White9300K);

struct Profile {
    const char* name;
    std::string path;  // empty: the built-in sRGB profile
    const MonitorModel* model;
};

class Clipping : public HeadlessLibrary {
protected:
    void TearDown() override
    {
        HeadlessLibrary::TearDown();
        for (const std::string& path : generated_)
            std::filesystem::remove(path);
    }

    // Every profile the library is held to; the Debian ones where installed.
    // The generated ones are named for the test, as tests run side by side.
    std::vector<Profile> Profiles()
    {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        const cmsCIExyY white = {White9300K.x, White9300K.y, 1};
        generated_ = {WriteRgbProfile(test + "-gamma", white, 2.2, false, WhiteRecord::ChromaticAdaptation),
            WriteRgbProfile(test + "-table", white, 2.2, true, WhiteRecord::ChromaticAdaptation)};
        std::vector<Profile> profiles = {
            {"built-in sRGB", "", &Srgb},
            {"generated, gamma curves", generated_[0], &Generated},
            {"generated, 4096-entry tables", generated_[1], &Generated},
        };
        if (std::filesystem::exists(DebianSrgb))
            profiles.push_back({"Debian srgb.icc", DebianSrgb, &Srgb});  // 1024-entry curves
        if (std::filesystem::exists(DebianAdobeRgb))
            profiles.push_back({"Debian a98.icc", DebianAdobeRgb, &AdobeRgb});
        return profiles;
    }

    void OpenWith(const Profile& profile)
    {
        if (profile.path.empty())
            SetProfile("");
        else
            SetProfile(profile.path);
        ASSERT_EQ(vsgInit(""), 0);
        ASSERT_EQ(vsgSetColourSpace(VSG_CS_CIE1931), 0);
    }

    // Writes the colour as the program does and says whether the library
    // counted it clipped, after checking that its two answers agree.
    std::optional<bool> Clipped(const Vector& colour)
    {
        const std::int64_t before = Status().clipCount;
        if (vsgPaletteSet(1, 255, colour.data()) != 0 || vsgPaletteWrite(colour.data(), 1, 1) != 0)
            return std::nullopt;
        const bool counted = Status().clipCount != before;
        EXPECT_EQ(vsgxLastColourExact(), counted ? 0 : 1) << "the flag and the count agree";
        return counted;
    }

private:
    std::vector<std::string> generated_;
};

}  // namespace

TEST_F(Clipping, ColoursJustInsideAndJustOutsideEachGamutAreCountedRight)
{
    // Linear RGB of the monitor; half a percent of the drive range beyond a
    // bound moves the colour by some 1e-3 of itself, ten times what the
    // conversion may miss by, and half a percent inside must come through.
    enum class Counted { Never, Always };
    struct Case {
        const char* name;
        Vector rgb;
        Counted counted;
    };
    const Case cases[] = {
        {"the white at the white luminance", {1, 1, 1}, Counted::Never},
        {"each primary at full drive", {0, 1, 0}, Counted::Never},
        {"blue just above its bottom", {0.5, 0.5, 0.005}, Counted::Never},
        {"blue just below its bottom", {0.5, 0.5, -0.005}, Counted::Always},
        {"red just below its top", {0.995, 0.5, 0.5}, Counted::Never},
        {"red just above its top", {1.005, 0.5, 0.5}, Counted::Always},
        {"dark red, green a little below its bottom", {0.05, -0.001, 0.02}, Counted::Always},
        {"dark red, green a little above its bottom", {0.05, 0.001, 0.02}, Counted::Never},
        {"the white half a percent too bright", {1.005, 1.005, 1.005}, Counted::Always},
        {"a dark grey", {0.002, 0.002, 0.002}, Counted::Never},
        // Misses by 1.5e-4 of itself: beyond the conversion's precision,
        // curves tabulated or formulas, evaluated in doubles.
        {"blue 1.5e-4 below its bottom", {0.5, 0.5, -0.00015}, Counted::Always},
    };
    for (const Profile& profile : Profiles()) {
        SCOPED_TRACE(profile.name);
        OpenWith(profile);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Clipped(profile.model->ColourOf(c.rgb)), c.counted == Counted::Always);
        }
    }
}

TEST_F(Clipping, EveryInGamutPlaneColourIsCountedExactlyWhenTheMonitorCannotShowIt)
{
    // The plane at the stimulus luminance, judged by the model; colours
    // within 1e-3 of the drive range from a bound are left out, as the
    // profiles' s15.16 primaries and the model part there.
    constexpr double margin = 1e-3;
    for (const Profile& profile : Profiles()) {
        SCOPED_TRACE(profile.name);
        OpenWith(profile);
        int outside = 0, inside = 0, wrong = 0;
        for (int planeX = 0; planeX < PlaneSize; ++planeX)
            for (int planeY = 0; planeY < PlaneSize; ++planeY) {
                if (!InGamut(planeX, planeY))
                    continue;
                const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
                const XyChromaticity xy = ChromaticityToXy(uv.u, uv.v);
                const Vector rgb = profile.model->LinearRgb(xy.x, xy.y, StimulusLuminance);
                bool isOutside = false, nearBound = false;
                for (double channel : rgb) {
                    isOutside = isOutside || channel < -margin || channel > 1 + margin;
                    nearBound = nearBound || (channel >= -margin && channel <= margin) ||
                        (channel >= 1 - margin && channel <= 1 + margin);
                }
                if (nearBound && !isOutside)
                    continue;
                (isOutside ? outside : inside) += 1;
                const std::optional<bool> clipped = Clipped({xy.x, xy.y, StimulusLuminance});
                if (clipped != isOutside && ++wrong <= 5)
                    ADD_FAILURE() << "plane pixel (" << planeX << ", " << planeY << ") counted "
                                  << (clipped == true ? "clipped" : "exact");
            }
        EXPECT_EQ(wrong, 0) << outside << " outside, " << inside << " inside";
        EXPECT_GT(inside, 50'000);
    }
}

TEST_F(Clipping, TheLastColourExactFlagFollowsTheLastColourGiven)
{
    EXPECT_EQ(vsgxLastColourExact(), 0) << "a closed device";
    Open();
    EXPECT_EQ(vsgxLastColourExact(), 1) << "black, before any colour";

    const Vector inside = {0.3127, 0.3290, 13};
    const Vector outside = {0.2, 0.75, 13};
    const Vector twoColours[2] = {outside, inside};
    const Vector invalid = {0.3, 0, 13};  // y = 0 with a luminance
    struct Step {
        const char* name;
        int (*call)(const Vector* colours);
        const Vector* colours;
        int exact;
    };
    const Step steps[] = {
        {"set in CIE 1931, inside", [](const Vector* c) { return vsgPaletteSet(1, 255, c->data()); }, &inside, 1},
        {"set, outside", [](const Vector* c) { return vsgPaletteSet(1, 255, c->data()); }, &outside, 0},
        {"the same colour written again, not converted again",
            [](const Vector* c) { return vsgPaletteWrite(c->data(), 1, 1); }, &outside, 0},
        {"an entry already holding an inside colour", [](const Vector* c) { return vsgPaletteWrite(c->data(), 2, 1); },
            &inside, 1},
        {"entry 1 again, holding its outside colour", [](const Vector* c) { return vsgPaletteSet(1, 255, c->data()); },
            &outside, 0},
        {"a write of two: the last one counts", [](const Vector* c) { return vsgPaletteWrite(c, 3, 2); }, twoColours,
            1},
        {"a refused colour leaves the flag",
            [](const Vector* c) { return vsgPaletteSet(1, 255, c->data()) == VSG_ERR_COLOUR ? 0 : -1; }, &invalid, 1},
    };
    ASSERT_EQ(vsgSetColourSpace(VSG_CS_CIE1931), 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.call(s.colours), 0);
        EXPECT_EQ(vsgxLastColourExact(), s.exact);
    }

    ASSERT_EQ(vsgSetColourSpace(VSG_CS_MONITOR_RGB), 0);
    const double overRange[3] = {1.5, 0.5, 0.5};
    ASSERT_EQ(vsgPaletteSet(5, 5, overRange), 0);
    EXPECT_EQ(vsgxLastColourExact(), 0) << "monitor RGB beyond 1";
    const double inRange[3] = {1, 0.5, 0};
    ASSERT_EQ(vsgPaletteSet(5, 5, inRange), 0);
    EXPECT_EQ(vsgxLastColourExact(), 1) << "monitor RGB on its bounds";
}

}  // namespace chromamatch
