#pragma once

#include "report/TextParseError.h"

#include <string>

namespace chromamatch {

// A text that is not a journal; the message begins with "line N: ".
class JournalParseError : public TextParseError {
public:
    JournalParseError(int line, const std::string& message)
        : TextParseError(line, "line " + std::to_string(line) + ": " + message)
    {}
};

}  // namespace chromamatch
