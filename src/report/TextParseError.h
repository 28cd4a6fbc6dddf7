#pragma once

#include <stdexcept>
#include <string>

namespace chromamatch {

// A text that its parser refuses, with the 1-based line it stopped at (0 when
// no one line is at fault). Each format derives its own type from this one,
// so a caller catches the refusal of the format it reads.
class TextParseError : public std::runtime_error {
public:
    TextParseError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int LineNumber() const { return line_; }

private:
    int line_;
};

}  // namespace chromamatch
