#pragma once

#include <optional>
#include <string>

namespace chromamatch {

// What identifies the stimulus monitor's ICC profile in a run's record, as
// the stimulus library loaded it.
struct ProfileFacts {
    std::string path;  // empty: the built-in sRGB profile
    std::string sha256;  // lower-case hex of the bytes in use; empty for the built-in profile
    std::string description;  // the profile's description tag (desc)
    std::string deviceClass;  // "display" or "output"
    // "matrix" (curves and a 3x3 matrix) or "table" (a forward lookup
    // table), as the stimulus library's conversion is exact for the one and
    // found numerically for the other; "unknown" when the library was not asked.
    std::string kind = "unknown";
    // The video-card calibration curves of the profile (the vcgt tag);
    // nothing when the library was not asked.
    std::optional<bool> calibrationCurves;
    // The media white point tag's CIE 1931 x, y; nothing without the tag.
    std::optional<double> whiteX, whiteY;
    std::string created;  // the header's creation date, "2026-03-14T09:05:07Z" (UTC); empty without one
};

}  // namespace chromamatch
