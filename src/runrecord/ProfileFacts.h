#pragma once

#include <optional>
#include <string>

namespace chromamatch {

// What identifies the stimulus monitor's ICC profile in a run's record.
struct ProfileFacts {
    std::string path;  // empty: the built-in sRGB profile
    std::string sha256;  // lower-case hex of the file's bytes; empty when unread
    std::string description;  // the profile's description tag (desc)
    std::string deviceClass;  // "display", "input", "output", ...
    // "matrix" (curves and a 3x3 matrix) or "table" (lookup tables: A2B0 or
    // B2A0), as the stimulus library's conversion is exact for the one and
    // 16-bit for the other; "unknown" when the file could not be read.
    std::string kind;
    // The video-card calibration curves of the profile (the vcgt tag);
    // nothing when the file could not be read.
    std::optional<bool> calibrationCurves;
    std::string error;  // why the file could not be read, else empty
};

// Reads the facts of the profile at path with Little CMS; the built-in sRGB
// profile's for an empty path.
ProfileFacts ReadProfileFacts(const std::string& path);

}  // namespace chromamatch
