#pragma once

namespace chromamatch {

// The largest size of a u' or v' that a file of chromamatch can hold: the
// plane spans u' and v' from 0 to 0.65, and whites are stepped from there
// by 0.01 a key press. A reader refuses a value beyond it as far outside the
// chromaticity diagram, so that a hostile or damaged file cannot carry
// 1e308 into sums that overflow.
inline constexpr double ChromaticityBound = 10;

}  // namespace chromamatch
