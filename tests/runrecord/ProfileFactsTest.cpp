#include "runrecord/ProfileFacts.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace chromamatch {

namespace {

enum class Shape { Matrix, Table };

// An RGB display profile with sRGB's primaries and white, curves and a
// matrix, and for Shape::Table also a lookup table (A2B0); with a
// video-card gamma tag when calibrated.
std::string WriteProfile(const std::string& path, Shape shape, bool calibrated)
{
    const cmsCIExyY white = {0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Lab display 2026-12");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    if (shape == Shape::Table) {
        cmsPipeline* table = cmsPipelineAlloc(nullptr, 3, 3);
        // A 2x2x2 grid of the identity, stored as a 16-bit lut.
        cmsUInt16Number grid[2 * 2 * 2 * 3];
        for (int node = 0; node < 8; ++node)
            for (int channel = 0; channel < 3; ++channel)
                grid[node * 3 + channel] = (node >> (2 - channel) & 1) ? 0xffff : 0;
        // ICC v4 lutAToBType: A curves, the grid, B curves.
        cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 3, grid));
        cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsWriteTag(profile, cmsSigAToB0Tag, table);
        cmsPipelineFree(table);
    }
    if (calibrated) {
        // A 'vcgt' of the formula kind (type 1): gamma, min, max per channel
        // as s15Fixed16; only its presence is read.
        std::string tag("vcgt\0\0\0\0\0\0\0\1", 12);
        for (int channel = 0; channel < 3; ++channel)
            tag += std::string("\0\1\0\0\0\0\0\0\0\1\0\0", 12);
        cmsWriteRawTag(profile, static_cast<cmsTagSignature>(0x76636774), tag.data(), tag.size());
    }
    EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
    cmsCloseProfile(profile);
    cmsMLUfree(description);
    cmsFreeToneCurve(curve);
    return path;
}

}  // namespace

TEST(ProfileFacts, ReadsDescriptionClassKindAndCalibrationCurves)
{
    TemporaryDirectory folder;
    struct Case {
        const char* name;
        Shape shape;
        bool calibrated;
        const char* kind;
    };
    const Case cases[] = {
        {"matrix and curves", Shape::Matrix, false, "matrix"},
        {"lookup table", Shape::Table, false, "table"},
        {"with calibration curves", Shape::Matrix, true, "matrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            WriteProfile(folder / (std::string(c.kind) + std::to_string(c.calibrated)), c.shape, c.calibrated);
        const ProfileFacts facts = ReadProfileFacts(path);
        EXPECT_EQ(facts.path, path);
        EXPECT_EQ(facts.error, "");
        EXPECT_EQ(facts.description, "Lab display 2026-12");
        EXPECT_EQ(facts.deviceClass, "display");
        EXPECT_EQ(facts.kind, c.kind);
        EXPECT_EQ(facts.calibrationCurves, c.calibrated);
        EXPECT_EQ(facts.sha256.size(), 64u);
    }
}

TEST(ProfileFacts, HashesTheFileEvenWhenItIsNoProfile)
{
    TemporaryDirectory folder;
    const std::string path = folder / "abc.icc";
    std::ofstream(path) << "abc";
    const ProfileFacts facts = ReadProfileFacts(path);
    // FIPS 180-2, appendix B.1: SHA-256 of "abc".
    EXPECT_EQ(facts.sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(facts.kind, "unknown");
    EXPECT_FALSE(facts.calibrationCurves);
    EXPECT_NE(facts.error, "");
}

TEST(ProfileFacts, TellsWhetherTheFileIsStillTheVersionRead)
{
    // The stimulus library reads the profile by its path after the facts
    // were read: any write or replacement in between is seen.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool unchanged;
    };
    const auto rewrite = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    };
    const Case cases[] = {
        {"left alone", [](const std::string&) {}, true},
        {"read again", [](const std::string& path) { ReadProfileFacts(path); }, true},
        {"written over with longer bytes", [&](const std::string& path) { rewrite(path, "abcd"); }, false},
        {"the same size written later",
            [](const std::string& path) {
                std::filesystem::last_write_time(
                    path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
            },
            false},
        {"replaced through a rename",
            [&](const std::string& path) {
                rewrite(path + ".new", "abc");
                std::filesystem::rename(path + ".new", path);
            },
            false},
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory folder;
        const std::string path = folder / "display.icc";
        rewrite(path, "abc");
        const ProfileFacts facts = ReadProfileFacts(path);
        ASSERT_TRUE(facts.version);
        c.change(path);
        EXPECT_EQ(ProfileUnchangedSinceRead(facts), c.unchanged);
    }
    EXPECT_TRUE(ProfileUnchangedSinceRead(ReadProfileFacts("")));
    EXPECT_FALSE(ProfileUnchangedSinceRead(ReadProfileFacts("/nonexistent/display.icc")));
}

TEST(ProfileFacts, TheBuiltInSrgbHasNoFile)
{
    const ProfileFacts facts = ReadProfileFacts("");
    EXPECT_EQ(facts.path, "");
    EXPECT_EQ(facts.sha256, "");
    EXPECT_EQ(facts.description, "built-in sRGB");
    EXPECT_EQ(facts.kind, "matrix");
    EXPECT_EQ(facts.calibrationCurves, false);
}

}  // namespace chromamatch
