#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace chromamatch {

// An input that is not there, or a folder without a journal in it.
class PlotInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PlotInput {
    std::string path;
    bool inFolder;  // found in a folder given, and so read only if it is a journal
};

// The files that the inputs name: a file as it is; a folder's journals
// (its files named *.csv, in the order of their names, which for the
// program's journals is the order of their start), and with recursive
// those of its folders too. Throws PlotInputError for a name that leads to
// nothing ("no such input") and a folder without any *.csv file.
std::vector<PlotInput> ExpandInputs(const std::vector<std::string>& inputs, bool recursive);

}  // namespace chromamatch
