#pragma once

#include "fakes/TemporaryDirectory.h"

#include <lcms2.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

namespace chromamatch {

namespace stimulus_test {

inline std::filesystem::path ProfilePath(const std::string& name)
{
    return ProcessTemporaryDirectory().Path() / (name + ".icc");
}

// How a profile records its white.
enum class WhiteRecord {
    ChromaticAdaptation,  // ICC v4: media white D50, native white in the adaptation tag
    MediaWhiteOnly,  // ICC v2 style: the media white point is the native white
};

// An RGB display profile with sRGB's primaries, the given white and a gamma
// curve, as a parametric curve or as a 4096-entry table.
inline std::string WriteRgbProfile(
    const std::string& name, cmsCIExyY white, double gamma, bool tabulated, WhiteRecord record)
{
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* curve = nullptr;
    if (tabulated) {
        cmsUInt16Number table[4096];
        for (int i = 0; i < 4096; ++i)
            table[i] = static_cast<cmsUInt16Number>(std::lround(std::pow(i / 4095.0, gamma) * 65535));
        curve = cmsBuildTabulatedToneCurve16(nullptr, 4096, table);
    } else {
        curve = cmsBuildGamma(nullptr, gamma);
    }
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    if (record == WhiteRecord::MediaWhiteOnly) {
        cmsCIEXYZ whiteXyz;
        cmsxyY2XYZ(&whiteXyz, &white);
        cmsWriteTag(profile, cmsSigMediaWhitePointTag, &whiteXyz);
        cmsWriteTag(profile, cmsSigChromaticAdaptationTag, nullptr);
        cmsSetProfileVersion(profile, 2.1);
    }
    const std::string path = ProfilePath(name).string();
    cmsSaveProfileToFile(profile, path.c_str());
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return path;
}

// The built-in sRGB profile as a device class other than a display's.
inline std::string WriteSrgbAsClass(const std::string& name, cmsProfileClassSignature deviceClass)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetDeviceClass(profile, deviceClass);
    const std::string path = ProfilePath(name).string();
    cmsSaveProfileToFile(profile, path.c_str());
    cmsCloseProfile(profile);
    return path;
}

// A copy of the profile at `source` with calibration curves (a 'vcgt' tag):
// Little CMS writes three curves of its type 5 as the tag's formula
// (gamma, min, max), any others as a table of 256 16-bit entries.
inline std::string WriteWithCalibration(
    const std::string& source, const std::string& name, cmsToneCurve* const curves[3])
{
    cmsHPROFILE profile = cmsOpenProfileFromFile(source.c_str(), "r");
    cmsWriteTag(profile, cmsSigVcgtTag, curves);
    const std::string path = ProfilePath(name).string();
    cmsSaveProfileToFile(profile, path.c_str());
    cmsCloseProfile(profile);
    return path;
}

// A display RGB profile with XYZ connection space holding only the table
// `tag`: a 2-point-a-channel lookup table whose XYZ at each corner of the
// RGB cube is `corner`(r, g, b) (each 0 or 1), in the encoding's 0..1.
template <typename Corner> std::string WriteTableProfile(const std::string& name, cmsTagSignature tag, Corner corner)
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);  // lut16: Little CMS writes any 3-channel table so
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigXYZData);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsUInt16Number table[8 * 3];
    for (int i = 0; i < 8; ++i) {
        const std::array<double, 3> xyz = corner(i >> 2 & 1, i >> 1 & 1, i & 1);
        for (int k = 0; k < 3; ++k)
            table[i * 3 + k] = static_cast<cmsUInt16Number>(std::lround(xyz[static_cast<std::size_t>(k)] * 65535));
    }
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 3, table));
    cmsWriteTag(profile, tag, pipeline);
    const std::string path = ProfilePath(name).string();
    cmsSaveProfileToFile(profile, path.c_str());
    cmsPipelineFree(pipeline);
    cmsCloseProfile(profile);
    return path;
}

// The calibration tag's formula, Y = min + (max - min) · X^gamma, as Little
// CMS's curve of type 5.
inline cmsToneCurve* CalibrationFormula(double gamma, double min, double max)
{
    const double params[7] = {gamma, std::pow(max - min, 1 / gamma), 0, 0, 0, min, 0};
    return cmsBuildParametricToneCurve(nullptr, 5, params);
}

inline std::string WriteGreyProfile(const std::string& name)
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    const std::string path = ProfilePath(name).string();
    cmsSaveProfileToFile(profile, path.c_str());
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return path;
}

}  // namespace stimulus_test

}  // namespace chromamatch
