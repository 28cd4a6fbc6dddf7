// The colour of the disc with profiles that ArgyllCMS made of a simulated
// monitor (tests/vsgv8/profiles/), judged by Argyll's own forward lookup of
// each profile, kept beside it: the light of the disc's dithered pixels,
// averaged as a photometer sees it, against the colour asked for.
#include "StimulusTestSupport.h"

#include "chromaticity/Plane.h"
#include "experiment/ExperimentState.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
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
    std::array<double, 3> rgb;  // the drive Argyll looked up; with calibration curves, what they make of it
    Xyz xyz;  // Argyll's absolute XYZ of it, the white's Y 1
    std::array<Xyz, 8> corners;  // of the 8-bit codes around rgb; index bits r, g, b
};

struct Reference {
    Xyz white{};
    std::vector<Case> cases;
};

void Read(std::istream& in, std::array<double, 3>& values)
{
    for (double& v : values)
        in >> v;
}

// The white and the cases of one of make-profiles.sh's reference files:
// a line of a kind and its numbers each, "white X Y Z" among them.
template <class Reference, class ParseCase> Reference ReadReferenceFile(const std::string& file, ParseCase parse)
{
    Reference reference;
    std::ifstream in(std::string(VSGV8_TEST_PROFILES) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "white")
            Read(fields, reference.white);
        else
            reference.cases.push_back(parse(kind, fields));
        EXPECT_FALSE(fields.fail()) << line;
    }
    return reference;
}

Reference ReadReference(const std::string& name)
{
    return ReadReferenceFile<Reference>(name + "-reference.txt", [](const std::string& kind, std::istream& fields) {
        Case c{kind == "inside", {}, {}, {}};
        Read(fields, c.rgb);
        Read(fields, c.xyz);
        if (c.inside)
            for (Xyz& corner : c.corners)
                Read(fields, corner);
        return c;
    });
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

// Argyll's answers for colours as the program asks for them (written by
// plane-reference.py): plane pixels at the stimulus luminance, inside the
// gamut with the drive Argyll finds for them, or beyond it with Argyll's
// edge on the line from the white; and points of the gamut's surface moved
// 5e-5 u'v' inward or outward, where Argyll agrees they lie inside or
// outside, with Argyll's drive or its edge on the line from the white.
struct PlaneCase {
    std::string kind;  // "plane", "clipped", "nearin" or "nearout"
    int planeX = 0, planeY = 0;  // plane and clipped
    Xyz request{};  // nearin and nearout: the colour asked for, the white's Y 1
    Xyz edge{};  // clipped and nearout: Argyll's edge on the line from the white
    std::array<double, 3> drive{};  // Argyll's drive of the colour, or of the edge
    std::array<Xyz, 8> corners{};
};

struct PlaneReference {
    Xyz white{};
    std::vector<PlaneCase> cases;
};

PlaneReference ReadPlaneReference(const std::string& name)
{
    return ReadReferenceFile<PlaneReference>(name + "-plane.txt", [](const std::string& kind, std::istream& fields) {
        PlaneCase c;
        c.kind = kind;
        if (kind == "plane" || kind == "clipped")
            fields >> c.planeX >> c.planeY;
        else
            Read(fields, c.request);
        if (kind == "clipped" || kind == "nearout")
            Read(fields, c.edge);
        Read(fields, c.drive);
        for (Xyz& corner : c.corners)
            Read(fields, corner);
        return c;
    });
}

// The plane pixel's colour as the program sends it: x, y and Y in cd/m2.
std::array<double, 3> PlaneColour(int planeX, int planeY)
{
    const UvChromaticity uv = PlaneToChromaticity(planeX, planeY);
    const XyChromaticity xy = ChromaticityToXy(uv.u, uv.v);
    return {xy.x, xy.y, StimulusLuminance};
}

double Distance(const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// One of the profiles made by make-profiles.sh, by its file's stem.
struct ProfileKind {
    const char* name;
    const char* file;
    bool hueLine = false;  // clips along the hue line (tables); per channel with matrix and curves
};

// A profile kind as the name of a parameterised test's case.
void PrintTo(const ProfileKind& kind, std::ostream* out) { *out << kind.file; }

class ArgyllProfiles : public HeadlessLibrary {
protected:
    // The library opened afresh with the profile `file` and a disc drawn.
    void OpenWithDisc(const char* file)
    {
        vsgxClose();
        const std::string profile = std::string(VSGV8_TEST_PROFILES) + "/" + file + ".icc";
        SetProfile(profile);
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
    // around `drive`, whose light Argyll gave. From one tile-sized block
    // inside the disc, each place of the tile weighted by how often the disc
    // holds it. False when a pixel shows a code outside that cell.
    bool DiscMean(const std::array<double, 3>& drive, const std::array<Xyz, 8>& corners, Xyz& mean) const
    {
        mean = {0, 0, 0};
        std::array<int, 3> lower{};
        for (int channel = 0; channel < 3; ++channel)
            lower[channel] = std::min(static_cast<int>(drive[static_cast<std::size_t>(channel)] * 255), 255);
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
                    mean[k] += weight * corners[static_cast<std::size_t>(corner)][k];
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
    const ProfileKind kinds[] = {
        {"Lab cLUT", "lab-clut"},
        {"XYZ cLUT", "xyz-clut"},
        {"shaper and matrix", "shaper-matrix"},
        // Its reference gives the levels the monitor receives through the
        // curves, which the library applies itself on the headless output.
        {"XYZ cLUT with calibration curves", "xyz-clut-vcgt"},
    };
    for (const ProfileKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        OpenWithDisc(kind.file);
        const Reference reference = ReadReference(kind.file);
        ASSERT_GE(reference.cases.size(), 200u);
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
            if (!DiscMean(c.rgb, c.corners, mean)) {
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
        EXPECT_LE(p95, 1e-5);
        EXPECT_LE(worst, 1e-4);
        EXPECT_LE(worstY, 5e-4);
        EXPECT_EQ(falseClips, 0) << "colours the monitor shows, flagged clipped";
        EXPECT_EQ(missedClips, 0) << "colours beyond the gamut, not flagged";
        // A table that folds may show a colour through another RGB, and
        // the matrix path's 16-bit curves may miss Argyll's RGB by more than
        // a tenth of a level. Only a few such colours may go unjudged.
        EXPECT_LE(otherCell, inside / 40);
        EXPECT_LE(offSurface, outside / 40);
    }
}

// Plane pixels at the stimulus luminance, as a pointer move asks for them:
// those Argyll finds inside the gamut are shown exactly, by the disc's mean
// light; those it clips are flagged, and with a table shown at Argyll's edge
// on their line from the white, at their own luminance.
TEST_F(ArgyllProfiles, PlanePixelsAtTheStimulusLuminanceAreShownOrClippedAlongTheirHueLine)
{
    const ProfileKind kinds[] = {
        {"Lab cLUT", "lab-clut", true},
        {"XYZ cLUT", "xyz-clut", true},
        {"shaper and matrix", "shaper-matrix", false},
        // Displays that no reference profile describes (display-model.py).
        {"non-additive (OLED-like), XYZ cLUT", "oled-clut", true},
        {"Rec. 2020, S-shaped curves, high black, Lab cLUT clipping a*", "rec2020-clut", true},
        // With calibration curves, the drives are the levels the monitor
        // receives through them, which the library applies itself here.
        {"XYZ cLUT with calibration curves", "xyz-clut-vcgt", true},
        {"XYZ cLUT calibrated to 5000 K, gamma 2.4", "xyz-clut-strong-vcgt", true},
    };
    for (const ProfileKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        OpenWithDisc(kind.file);
        const PlaneReference reference = ReadPlaneReference(kind.file);
        const auto white = Uv(reference.white);
        const double requestY = StimulusLuminance / WhiteLuminance * reference.white[1];

        std::vector<double> duv;
        double worstY = 0, worstEdge = 0, worstOffLine = 0, worstFoldOffLine = 0, worstClipY = 0;
        int inside = 0, falseClips = 0, otherCell = 0, clipped = 0, missedClips = 0, folds = 0;
        for (const PlaneCase& c : reference.cases) {
            if (c.kind != "plane" && c.kind != "clipped")
                continue;
            const std::array<double, 3> colour = PlaneColour(c.planeX, c.planeY);
            ASSERT_EQ(vsgPaletteWrite(colour.data(), 1, 1), 0);
            const std::array<double, 2> requested = {
                c.planeX / static_cast<double>(PixelsPerUnit), c.planeY / static_cast<double>(PixelsPerUnit)};
            const bool isInside = c.kind == "plane";
            (isInside ? inside : clipped) += 1;
            if (isInside)
                falseClips += vsgxLastColourExact() != 1;
            else
                missedClips += vsgxLastColourExact() != 0;
            if (!isInside && !kind.hueLine)
                continue;
            Xyz mean{};
            if (!DiscMean(c.drive, c.corners, mean)) {
                ++otherCell;
                continue;
            }
            const auto shown = Uv(mean);
            if (isInside) {
                duv.push_back(Distance(shown, requested));
                worstY = std::max(worstY, std::abs(mean[1] / requestY - 1));
                continue;
            }
            // Clipped: on the line from the white through the request (its
            // distance from that line), at the request's luminance, at
            // Argyll's edge.
            const double dx = requested[0] - white[0], dy = requested[1] - white[1];
            const double offLine =
                std::abs((shown[0] - white[0]) * dy - (shown[1] - white[1]) * dx) / std::hypot(dx, dy);
            // Clipped where the table folds, off the cube's surface (the
            // gamut's edge at this luminance where the light stops moving
            // outward, as over the strongly calibrated profile's low
            // greens): the light bends within the 8-bit cell, and the
            // dither's mix by light, which takes the cell as multilinear,
            // may miss it by more.
            const std::array<double, 3> rgb = PaletteRgb(1);
            const bool atFold =
                std::none_of(rgb.begin(), rgb.end(), [](double v) { return std::min(v, 1 - v) < 1e-6; });
            folds += atFold;
            double& worstHere = atFold ? worstFoldOffLine : worstOffLine;
            worstHere = std::max(worstHere, offLine);
            worstClipY = std::max(worstClipY, std::abs(mean[1] / requestY - 1));
            worstEdge = std::max(worstEdge, Distance(shown, Uv(c.edge)));
        }
        ASSERT_GT(inside, 300);
        ASSERT_GT(clipped, 150);
        ASSERT_FALSE(duv.empty());
        const double p95 = Percentile(duv, 0.95);
        const double worst = Percentile(duv, 1.0);
        std::cout << kind.name << ", plane at Y = 13: " << duv.size() << " of " << inside
                  << " inside judged, du'v' p95 " << p95 << " max " << worst << ", |dY| max " << worstY << ", "
                  << falseClips << " flagged clipped; " << clipped << " clipped (" << missedClips
                  << " not flagged), from the hue line max " << worstOffLine << " (" << folds
                  << " at a fold of the table: max " << worstFoldOffLine << "), from Argyll's edge max " << worstEdge
                  << ", |dY| max " << worstClipY << "; " << otherCell << " in another 8-bit cell\n";
        EXPECT_LE(p95, 1e-5);
        EXPECT_LE(worst, 1e-4);
        EXPECT_LE(worstY, 5e-4);
        EXPECT_EQ(falseClips, 0) << "colours the monitor shows, flagged clipped";
        EXPECT_EQ(missedClips, 0) << "colours beyond the gamut, not flagged";
        EXPECT_LE(otherCell, (inside + clipped) / 40);
        if (kind.hueLine) {
            EXPECT_LE(worstOffLine, 1e-4);
            EXPECT_LE(worstFoldOffLine, 2e-4);
            EXPECT_LE(worstClipY, 0.002);
            EXPECT_LE(worstEdge, 2e-4);
        }
    }
}

// Colours 5e-5 u'v' either side of the gamut's surface, on the line from the
// white at the surface point's luminance: inside, exact and flagged so;
// outside, flagged clipped and moved by less than 1e-4 u'v'.
TEST_F(ArgyllProfiles, NearMissesEitherSideOfTheSurfaceAreFlaggedRightAndBarelyMoved)
{
    // Tables only: matrix and curves clip per channel, and judge a clip by
    // the round trip within 1e-4 of X + Y + Z, so a miss this small is by
    // design not always flagged there.
    const ProfileKind kinds[] = {
        {"Lab cLUT", "lab-clut"},
        {"XYZ cLUT", "xyz-clut"},
        {"non-additive (OLED-like), XYZ cLUT", "oled-clut"},
        {"Rec. 2020, S-shaped curves, high black, Lab cLUT clipping a*", "rec2020-clut"},
        {"XYZ cLUT with calibration curves", "xyz-clut-vcgt"},
        {"XYZ cLUT calibrated to 5000 K, gamma 2.4", "xyz-clut-strong-vcgt"},
    };
    for (const ProfileKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        OpenWithDisc(kind.file);
        const PlaneReference reference = ReadPlaneReference(kind.file);
        int nearIn = 0, nearOut = 0, wrongIn = 0, wrongOut = 0, grazed = 0, otherCell = 0;
        double worstIn = 0, worstOut = 0, worstEdge = 0;
        for (const PlaneCase& c : reference.cases) {
            if (c.kind != "nearin" && c.kind != "nearout")
                continue;
            const bool in = c.kind == "nearin";
            const double sum = c.request[0] + c.request[1] + c.request[2];
            const std::array<double, 3> colour = {
                c.request[0] / sum, c.request[1] / sum, c.request[1] / reference.white[1] * WhiteLuminance};
            ASSERT_EQ(vsgPaletteWrite(colour.data(), 1, 1), 0);
            (in ? nearIn : nearOut) += 1;
            const bool wrong = vsgxLastColourExact() != (in ? 1 : 0);
            // Where the line from the white grazes a face of the cube, 5e-5
            // u'v' along it lies within a few 1e-6 of the face: closer than
            // two correct evaluators of one table agree. Such a miss shown
            // within 1e-5 of the face is counted apart; so is a colour
            // inside whose drive Argyll itself finds on the face (its own
            // drive may then miss the colour by more than the library's
            // 1e-7).
            const std::array<double, 3> rgb = PaletteRgb(1);
            const auto onFace = [](const std::array<double, 3>& values) {
                return std::any_of(values.begin(), values.end(), [](double v) { return std::min(v, 1 - v) < 1e-5; });
            };
            const bool grazing = onFace(rgb) && (!in || onFace(c.drive));
            (wrong && grazing ? grazed : in ? wrongIn : wrongOut) += wrong;
            Xyz mean{};
            if (!DiscMean(c.drive, c.corners, mean)) {
                ++otherCell;
                continue;
            }
            double& worst = in ? worstIn : worstOut;
            worst = std::max(worst, Distance(Uv(mean), Uv(c.request)));
            if (!in)
                worstEdge = std::max(worstEdge, Distance(Uv(mean), Uv(c.edge)));
        }
        std::cout << kind.name << ", near misses: " << nearIn << " inside (" << wrongIn
                  << " flagged clipped, du'v' max " << worstIn << "), " << nearOut << " outside (" << wrongOut
                  << " not flagged, moved max " << worstOut << ", from Argyll's edge max " << worstEdge << "), "
                  << grazed << " grazing a face flagged wrong, " << otherCell << " in another 8-bit cell\n";
        ASSERT_GE(nearIn, 40);
        ASSERT_GE(nearOut, 40);
        EXPECT_EQ(wrongIn, 0);
        EXPECT_EQ(wrongOut, 0);
        EXPECT_LE(grazed, (nearIn + nearOut) / 40);
        EXPECT_LE(worstEdge, 5e-5);
        EXPECT_LT(worstIn, 1e-4);
        EXPECT_LT(worstOut, 1e-4);
        EXPECT_LE(otherCell, (nearIn + nearOut) / 40);
    }
}

namespace {

// Argyll's answers for every plane pixel in windows around the corners of
// the gamut's section at the stimulus luminance (plane-reference.py's dense
// file): inside with Argyll's drive, or clipped and whether more than 1e-4
// u'v' beyond the edge; and the light of each 8-bit code around the drives.
struct DenseProbes {
    Xyz white{};
    struct Pixel {
        int planeX = 0, planeY = 0;
        bool inside = false;
        bool far = false;  // clipped, more than 1e-4 u'v' beyond the edge
        std::array<double, 3> drive{};
    };
    std::vector<Pixel> pixels;
    int windows = 0;
    std::map<std::array<int, 3>, Xyz> codes;
};

DenseProbes ReadDenseProbes(const std::string& name)
{
    DenseProbes probes;
    std::ifstream in(std::string(VSGV8_TEST_PROFILES) + "/" + name + "-dense.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "white") {
            Read(fields, probes.white);
        } else if (kind == "window") {
            ++probes.windows;
        } else if (kind == "in" || kind == "out") {
            DenseProbes::Pixel pixel;
            pixel.inside = kind == "in";
            fields >> pixel.planeX >> pixel.planeY;
            if (pixel.inside) {
                Read(fields, pixel.drive);
            } else {
                int far = 0;
                fields >> far;
                pixel.far = far != 0;
            }
            probes.pixels.push_back(pixel);
        } else {
            EXPECT_EQ(kind, "code") << line;
            std::array<int, 3> code{};
            for (int& v : code)
                fields >> v;
            Read(fields, probes.codes[code]);
        }
        EXPECT_FALSE(fields.fail()) << line;
    }
    return probes;
}

class DenseProbesAtTheGamutsCorners : public ArgyllProfiles, public ::testing::WithParamInterface<ProfileKind> {};

}  // namespace

// Every plane pixel around each corner of the gamut's section, where the
// search meets the cube's edges and faces at once: a colour Argyll finds
// inside is never flagged clipped and is shown exactly; one well beyond the
// edge is always flagged. Counts, so that a fault of one colour in hundreds
// shows.
TEST_P(DenseProbesAtTheGamutsCorners, EveryPixelIsShownOrFlaggedAsArgyllJudgesIt)
{
    const ProfileKind& kind = GetParam();
    OpenWithDisc(kind.file);
    const DenseProbes probes = ReadDenseProbes(kind.file);
    ASSERT_GE(probes.windows, 3);
    const double requestY = StimulusLuminance / WhiteLuminance * probes.white[1];

    std::vector<double> duv;
    double worstY = 0;
    int inside = 0, falseClips = 0, otherCell = 0, far = 0, missedClips = 0, nearEdge = 0;
    for (const DenseProbes::Pixel& pixel : probes.pixels) {
        const std::array<double, 3> colour = PlaneColour(pixel.planeX, pixel.planeY);
        ASSERT_EQ(vsgPaletteWrite(colour.data(), 1, 1), 0);
        if (!pixel.inside) {
            // Within 1e-4 of the edge either answer is right.
            (pixel.far ? far : nearEdge) += 1;
            missedClips += pixel.far && vsgxLastColourExact() != 0;
            continue;
        }
        ++inside;
        falseClips += vsgxLastColourExact() != 1;
        std::array<Xyz, 8> corners{};
        bool known = true;
        for (int k = 0; k < 8; ++k) {
            std::array<int, 3> code{};
            for (int channel = 0; channel < 3; ++channel)
                code[static_cast<std::size_t>(channel)] = std::min(
                    static_cast<int>(pixel.drive[static_cast<std::size_t>(channel)] * 255) + (k >> (2 - channel) & 1),
                    255);
            const auto light = probes.codes.find(code);
            known = known && light != probes.codes.end();
            if (known)
                corners[static_cast<std::size_t>(k)] = light->second;
        }
        Xyz mean{};
        if (!known || !DiscMean(pixel.drive, corners, mean)) {
            ++otherCell;
            continue;
        }
        const std::array<double, 2> requested = {
            pixel.planeX / static_cast<double>(PixelsPerUnit), pixel.planeY / static_cast<double>(PixelsPerUnit)};
        duv.push_back(Distance(Uv(mean), requested));
        worstY = std::max(worstY, std::abs(mean[1] / requestY - 1));
    }
    ASSERT_GT(inside, 200);
    ASSERT_GT(far, 200);
    ASSERT_FALSE(duv.empty());
    const double p95 = Percentile(duv, 0.95);
    const double worst = Percentile(duv, 1.0);
    std::cout << kind.name << ", dense probes in " << probes.windows << " windows: " << inside << " inside ("
              << falseClips << " flagged clipped, " << duv.size() << " judged: du'v' p95 " << p95 << " max " << worst
              << ", |dY| max " << worstY << "; " << otherCell << " in another 8-bit cell), " << far
              << " beyond the edge by over 1e-4 (" << missedClips << " not flagged), " << nearEdge
              << " within 1e-4 beyond it\n";
    EXPECT_EQ(falseClips, 0) << "colours the monitor shows, flagged clipped";
    EXPECT_EQ(missedClips, 0) << "colours more than 1e-4 u'v' beyond the gamut, not flagged";
    EXPECT_LE(p95, 1e-5);
    EXPECT_LE(worst, 1e-4);
    EXPECT_LE(worstY, 5e-4);
    EXPECT_LE(otherCell, inside / 40);
}

INSTANTIATE_TEST_SUITE_P(ArgyllProfiles, DenseProbesAtTheGamutsCorners,
    ::testing::Values(ProfileKind{"Lab cLUT", "lab-clut"}, ProfileKind{"XYZ cLUT", "xyz-clut"},
        ProfileKind{"shaper and matrix", "shaper-matrix"},
        ProfileKind{"non-additive (OLED-like), XYZ cLUT", "oled-clut"},
        ProfileKind{"Rec. 2020, S-shaped curves, high black, Lab cLUT clipping a*", "rec2020-clut"},
        ProfileKind{"XYZ cLUT with calibration curves", "xyz-clut-vcgt"},
        ProfileKind{"XYZ cLUT calibrated to 5000 K, gamma 2.4", "xyz-clut-strong-vcgt"}),
    [](const ::testing::TestParamInfo<ProfileKind>& info) {
        std::string name = info.param.file;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

}  // namespace chromamatch
