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
    std::vector<std::string> inputs;  // files and folders, as given
    bool recursive = false;  // a folder's subfolders too
    std::optional<std::string> output;  // the picture, when one is asked for
    std::optional<std::string> table;
    std::optional<ColourBy> by;
    std::optional<std::string> gamutProfile;
    std::optional<double> white;  // cd/m2; else the run's record's, else DefaultWhiteLuminance
    double macadam = 0;
    PlotOptions options;
};

// A command line that PlotUsage does not allow; the message says why.
class PlotArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether a name is a picture's: it ends in .png, .svg or .pdf (any case).
bool PictureName(const std::string& name);

// The arguments, without the program's name and without --help. A name is
// the picture only when it is a picture's name or follows -o; every other
// name is an input, so a mistyped input is never taken for the output.
PlotArguments ParsePlotArguments(const std::vector<std::string>& args);

}  // namespace chromamatch
