#pragma once

#include "plot/PlotRenderer.h"
#include "plot/PresetGroups.h"
#include "record/ColourTriple.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace chromamatch {

// chromamatch-plot's command line, as PlotUsage describes it.
struct PlotArguments {
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    std::optional<std::string> table;
    std::optional<ColourBy> by;
    std::optional<std::string> gamutProfile;
    double white = DefaultWhiteLuminance;
    double macadam = 0;
    PlotOptions options;
};

// A command line that PlotUsage does not allow; the message says why.
class PlotArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments, without the program's name and without --help.
PlotArguments ParsePlotArguments(const std::vector<std::string>& args);

}  // namespace chromamatch
