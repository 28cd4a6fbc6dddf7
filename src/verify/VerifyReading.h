#pragma once

#include "verify/Colorimetry.h"
#include "verify/VerifyDisplay.h"

#include <cstddef>
#include <string>

namespace chromamatch {

enum class Phase { WarmUp, Repeatability, Block, WhiteCheck };
const char* PhaseName(Phase phase);  // "warm-up", "repeatability", "block", "white-check"

// One reading of the instrument.
struct Reading {
    double elapsed = 0;  // s since the first reading was asked for
    std::string utc;  // ISO 8601 UTC time of the reading
    Phase phase = Phase::Block;
    int block = 0;  // 1.. in the blocks, 0 elsewhere
    std::size_t colour = 0;  // index in the colour set
    ShownColour shown;
    Xyz xyz;
    UvY measured;
    double settle = 0;  // s waited after the frame was shown
};

}  // namespace chromamatch
