#pragma once

#include <string>

namespace chromamatch {

// The stimulus output's video lookup table as the stimulus library found it
// at start-up, and what it does about the profile's calibration curves.
struct VideoLookupTableFacts {
    // "identity", "profile_curves" (the table already holds the profile's
    // calibration curves), "other" (neither: taken as identity), "unavailable"
    // (no gamma ramps could be read: taken as identity), "none" (the output
    // has no table: in memory, or a virtual platform), or "unknown" when the
    // library was not asked.
    std::string state = "unknown";
    bool profileCurves = false;  // the profile carries calibration curves (vcgt)
    bool curvesInSoftware = false;  // the library applies them to every colour
    // The library's own line for the operator, naming the output and its
    // CRTC; empty when there is no table.
    std::string note;
};

}  // namespace chromamatch
