#pragma once

#include "fakes/TemporaryDirectory.h"

#include <lcms2.h>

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
