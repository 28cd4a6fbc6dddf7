#pragma once

#include "record/ReferenceWhite.h"

#include <array>

namespace chromamatch {

inline constexpr int PresetCount = 32;

// A preset slot holds one stored white; slots are numbered 1 to 32, so slot n
// is element n - 1.
using PresetSlot = ReferenceWhite;
using PresetSlots = std::array<PresetSlot, PresetCount>;

}  // namespace chromamatch
