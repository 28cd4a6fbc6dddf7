// The colour of the disc with profiles that ArgyllCMS made of a simulated
// monitor (tests/vsgv8/profiles/), judged by Argyll's own forward lookup of
// each profile, kept beside it: the light of the disc's dithered pixels,
// averaged as a photometer sees it, against the colour asked for.
#include "StimulusTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace chromamatch {

using namespace stimulus_test;

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int TileSide = 64;  // the dither's tile: the pattern repeats at this period
constexpr double WhiteLuminance = 80;  // the library's default, cd/m2

using Xyz = std::array<double, 3>;

struct Case {
    bool inside;
    std::array<double, 3> rgb;  // the drive Argyll looked up
    Xyz xyz;  // Argyll's absolute XYZ of it, the white's Y 1
    std::array<Xyz, 8> corners;  // of the 8-bit codes around rgb; index bits r, g, b
};

struct Reference {
    Xyz white{};
    std::vector<Case> cases;
};

Reference ReadReference(const std::string& name)
{
    Reference reference;
    std::ifstream file(std::string(VSGV8_TEST_PROFILES) + "/" + name + "-reference.txt");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "white") {
            fields >> reference.white[0] >> reference.white[1] >> reference.white[2];
            continue;
        }
        Case c{kind == "inside", {}, {}, {}};
        for (double& v : c.rgb)
            fields >> v;
        for (double& v : c.xyz)
            fields >> v;
        if (c.inside)
            for (Xyz& corner : c.corners)
                for (double& v : corner)
                    fields >> v;
        EXPECT_FALSE(fields.fail()) << line;
        reference.cases.push_back(c);
    }
    return reference;
}

std::array<double, 2> Uv(const Xyz& c)
{
    const double d = c[0] + 15 * c[1] + 3 * c[2];
    return {4 * c[0] / d, 9 * c[1] / d};
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

class ArgyllProfiles : public HeadlessLibrary {
protected:
    void OpenWithDisc(const std::string& profile)
    {
        setenv("CHROMAMATCH_STIMULUS_PROFILE", profile.c_str(), 1);
        Open();
        ASSERT_EQ(vsgSetColourSpace(VSG_CS_CIE1931), 0);
        ASSERT_EQ(vsgSetDrawPage(256, 0, 0), 0);
        ASSERT_EQ(vsgSetPen1(1), 0);
        ASSERT_EQ(vsgDrawOval(0, 0, 935, 935), 0);
        phaseWeight_.assign(TileSide * TileSide, 0);
        discPixels_ = 0;
        for (int row = 0; row < Height; ++row)
            for (int column = 0; column < Width; ++column)
                if (vsgxDisplayedPixel(column, row, nullptr) == 1) {
                    phaseWeight_[Phase(column, row)] += 1;
                    ++discPixels_;
                }
    }

    // The disc's mean light: each pixel's 8-bit code is one of the eight
    // around `rgb`, whose light Argyll gave. From one tile-sized block inside
    // the disc, each place of the tile weighted by how often the disc holds
    // it. False when a pixel shows a code outside that cell.
    bool DiscMean(const Case& c, Xyz& mean) const
    {
        mean = {0, 0, 0};
        std::array<int, 3> lower{};
        for (int channel = 0; channel < 3; ++channel)
            lower[channel] = static_cast<int>(c.rgb[static_cast<std::size_t>(channel)] * 255);
        for (int row = 384; row < 384 + TileSide; ++row)
            for (int column = 512; column < 512 + TileSide; ++column) {
                std::uint8_t shown[3];
                vsgxDisplayedPixel(column, row, shown);
                int corner = 0;
                for (int channel = 0; channel < 3; ++channel) {
                    const int step = shown[channel] - lower[channel];
                    if (step != 0 && step != 1)
                        return false;
                    corner = corner << 1 | step;
                }
                const double weight = phaseWeight_[Phase(column, row)] / discPixels_;
                for (int k = 0; k < 3; ++k)
                    mean[k] += weight * c.corners[static_cast<std::size_t>(corner)][k];
            }
        return true;
    }

    static std::size_t Phase(int column, int row)
    {
        return static_cast<std::size_t>(row % TileSide * TileSide + column % TileSide);
    }

    std::vector<double> phaseWeight_;  // disc pixels at each place of the tile
    double discPixels_ = 0;
};

}  // namespace

TEST_F(ArgyllProfiles, TheDiscShowsEachColourTheMonitorCanShowAndFlagsTheOthers)
{
    struct Kind {
        const char* name;
        const char* file;
    };
    const Kind kinds[] = {
        {"Lab cLUT", "lab-clut"},
        {"XYZ cLUT", "xyz-clut"},
        {"shaper and matrix", "shaper-matrix"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        vsgxClose();
        OpenWithDisc(std::string(VSGV8_TEST_PROFILES) + "/" + kind.file + ".icc");
        const Reference reference = ReadReference(kind.file);
        ASSERT_GT(reference.cases.size(), 200u);
        const double whiteY = reference.white[1];

        std::vector<double> duv;
        double worstY = 0;
        int inside = 0, falseClips = 0, otherCell = 0, outside = 0, missedClips = 0, offSurface = 0;
        for (const Case& c : reference.cases) {
            // The colour as the program gives it: x, y and Y in cd/m2.
            const double sum = c.xyz[0] + c.xyz[1] + c.xyz[2];
            const std::array<double, 3> colour = {c.xyz[0] / sum, c.xyz[1] / sum, c.xyz[1] / whiteY * WhiteLuminance};
            ASSERT_EQ(vsgPaletteWrite(colour.data(), 1, 1), 0);
            if (!c.inside) {
                ++outside;
                missedClips += vsgxLastColourExact() != 0;
                // Clipped to the gamut's surface, a channel at a bound,
                // unless the table folds on the way there.
                const std::array<double, 3> rgb = PaletteRgb(1);
                offSurface += std::none_of(rgb.begin(), rgb.end(), [](double v) { return v == 0 || v == 1; });
                continue;
            }
            ++inside;
            falseClips += vsgxLastColourExact() != 1;
            Xyz mean{};
            if (!DiscMean(c, mean)) {
                ++otherCell;
                continue;
            }
            const auto requested = Uv(c.xyz);
            const auto shown = Uv(mean);
            duv.push_back(std::hypot(shown[0] - requested[0], shown[1] - requested[1]));
            worstY = std::max(worstY, std::abs(mean[1] / c.xyz[1] - 1));
        }
        ASSERT_FALSE(duv.empty());
        const double p95 = Percentile(duv, 0.95);
        const double worst = Percentile(duv, 1.0);
        std::cout << kind.name << ": " << duv.size() << " colours judged, du'v' p95 " << p95 << " max " << worst
                  << ", |dY| max " << worstY << "; " << inside << " inside (" << falseClips << " flagged clipped, "
                  << otherCell << " in another 8-bit cell), " << outside << " outside (" << missedClips
                  << " not flagged, " << offSurface << " clipped short of the surface)\n";
        EXPECT_LE(p95, 1e-4);
        EXPECT_LE(worst, 2e-4);
        EXPECT_LE(worstY, 0.002);
        EXPECT_EQ(falseClips, 0) << "colours the monitor shows, flagged clipped";
        EXPECT_EQ(missedClips, 0) << "colours beyond the gamut, not flagged";
        // A table that folds may show a colour through another RGB, and
        // the matrix path's 16-bit curves may miss Argyll's RGB by more than
        // a tenth of a level. Only a few such colours may go unjudged.
        EXPECT_LE(otherCell, inside / 40);
        EXPECT_LE(offSurface, outside / 40);
    }
}

}  // namespace chromamatch
