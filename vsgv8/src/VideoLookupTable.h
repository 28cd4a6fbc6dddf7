#pragma once

#include "CalibrationCurves.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vsgv8 {

// What the stimulus output's video lookup table (the video card's gamma
// ramps) was found to hold, as an output reads it at start-up.
struct VideoTableReading {
    enum class Kind {
        NoTable,  // the output has no video card: headless, or a virtual platform
        Unavailable,  // the window system offers no gamma ramps; `reason` says what it gave
        Ramps,  // `ramps` read
    };
    Kind kind = Kind::NoTable;
    std::string where;  // the table read: its screen and CRTC, for messages
    std::string reason;
    // Red, green, blue; equal sizes, 16-bit entries, entry i the output for
    // input i / (size - 1).
    std::array<std::vector<std::uint16_t>, 3> ramps;
};

// What the table holds, as the library judged it (the VSG_VLT_* values).
enum class VideoTableState {
    None = 0,  // no table: nothing between the library and the monitor
    Identity = 1,
    ProfileCurves = 2,  // the profile's calibration curves, within one step
    Other = 3,
    Unavailable = 4,  // no gamma ramps: taken as identity
};

struct CalibrationDecision {
    VideoTableState state = VideoTableState::None;
    // The profile's curves are applied to every palette colour before the
    // dither: the table is (taken as) identity and the profile has curves.
    bool applyCurves = false;
    // What was found and what the library does: one line for the operator's
    // view of the display set-up, empty without a table.
    std::string note;
    // The note goes to standard error too: the table is not what the
    // profile was made through, or could not be read.
    bool warn = false;
};

// One step of a ramp of `size` entries, in its 16-bit units: full scale
// over size - 1, and no finer than a 10-bit step, as drivers may keep the
// table at 10 bits and give back what they keep.
double RampStep(std::size_t size);

// Compares the table with identity and with the profile's curves: the
// nearer one within one step at every entry, else another table. The table
// is never changed; where it is not the curves, they are applied in
// software, and where it is neither, the colours shown are off by it.
CalibrationDecision DecideCalibration(const CalibrationCurves& curves, const VideoTableReading& reading);

}  // namespace vsgv8
