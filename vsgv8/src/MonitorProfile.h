#pragma once

#include <lcms2.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vsgv8 {

// What the forward model of a profile is, as the conversion uses it.
enum class ProfileKind {
    BuiltInSrgb,  // no file: Little CMS's own sRGB, matrix and curves
    ShaperMatrix,  // curves and a 3x3 matrix
    LabTable,  // a forward table (AToB) to the Lab connection space
    XyzTable,  // a forward table to the XYZ connection space
};

// The stimulus monitor's ICC profile as the library loaded it: the file read
// once, at vsgInit, and every part of the library that needs the profile
// opens these bytes, so that what it hashes is what it uses.
class MonitorProfile {
public:
    // The built-in sRGB profile.
    MonitorProfile() = default;
    // The bytes of the file at `path` (which must not be empty), read once;
    // a file that cannot be read or is larger than any display profile
    // returns nothing and names the cause in `error`.
    static std::optional<MonitorProfile> Read(const std::string& path, std::string& error);
    // A profile of the given bytes, e.g. one made in memory by a test.
    static MonitorProfile FromBytes(std::string path, std::string bytes);

    bool BuiltIn() const { return path_.empty(); }
    const std::string& Path() const { return path_; }
    // "the ICC profile \"/path\"" or "the built-in sRGB profile", for messages.
    std::string Name() const;
    // The profile opened in `context`, to be closed by the caller with
    // cmsCloseProfile; null when Little CMS cannot read the bytes.
    cmsHPROFILE Open(cmsContext context) const;
    // SHA-256 of the bytes, lower-case hex; empty for the built-in profile.
    std::string Sha256() const;

private:
    std::string path_;
    std::string bytes_;
};

// The profile's facts as a run's record keeps them.
struct ProfileFacts {
    ProfileKind kind = ProfileKind::BuiltInSrgb;
    std::string description;  // the description tag (desc); "built-in sRGB" for the built-in
    std::string deviceClass;  // "display" or "output": the classes the library accepts
    std::string sha256;
    bool calibrationCurves = false;  // the profile carries calibration curves (vcgt)
    // The media white point tag as CIE 1931 x, y; 0, 0 without the tag.
    double whiteX = 0, whiteY = 0;
    std::string created;  // the header's date, "2026-03-14T09:05:07Z" (UTC); empty without one
};

// The facts of a profile that the conversion accepted.
ProfileFacts DescribeProfile(const MonitorProfile& profile);

// Keeps the last error Little CMS reports in a context, in the std::string
// that is the context's user data.
void CollectLittleCmsError(cmsContext context, cmsUInt32Number code, const char* text);

}  // namespace vsgv8
