#pragma once

namespace chromamatch {

// chromamatch-plot's --help text, also printed after a bad argument.
extern const char* const PlotUsage;

}  // namespace chromamatch
