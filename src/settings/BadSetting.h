#pragma once

#include <stdexcept>
#include <string>

namespace chromamatch {

// A setting that the program refuses at start-up, before any window or
// sound: the message names where it came from and its valid forms.
class BadSetting : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "FILE, line N: key KEY" (without the line where it is not known).
inline std::string FileLineKey(const std::string& file, int line, const std::string& key)
{
    return file + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + key;
}

}  // namespace chromamatch
