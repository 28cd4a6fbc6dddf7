#pragma once

#include "report/RegionalSettings.h"

#include <string>

namespace chromamatch {

// "%d": plain signed decimal, no grouping, no width.
std::string FormatInteger(int value);

// "%0.2f" (decimals 2) and "%0.4f" (decimals 4): rounded half away from zero
// on the double's exact decimal value, the regional decimal separator, no
// grouping. Below a tenth of the last decimal's unit the text is an unsigned
// zero; a negative value between that and half a unit gives "-0.00".
std::string FormatFixed(double value, int decimals, const RegionalSettings& regional);

// The first character of the regional decimal symbol (UTF-8), "." if empty.
std::string DecimalSeparator(const RegionalSettings& regional);

}  // namespace chromamatch
