#pragma once

#include "report/RegionalSettings.h"

#include <string>

namespace chromamatch {

// The report's general number form: 15 significant digits, trailing zeros
// dropped, fixed point for 0.0001 <= |x| < 1e15 and "d.dddE-n" outside.
std::string FormatGeneral(double x, const RegionalSettings& regional);

}  // namespace chromamatch
