#pragma once

#include <string>

namespace chromamatch {

// The user's regional conventions for numbers, dates and times, as a plain
// value. The console fills it from the system locale; the core never reads
// the environment.
struct RegionalSettings {
    // Only its first character is used; "." when empty.
    std::string decimalSymbol = ".";
    // Short date pattern: d, dd, M, MM, yy, yyyy; text in single quotes and
    // every other character stand for themselves.
    std::string shortDateFormat = "yyyy-MM-dd";
    std::string timeSeparator = ":";
    bool twelveHourClock = false;
    bool leadingZeroOnHours = false;
    // Empty designators fall back to "am" and "pm".
    std::string amDesignator;
    std::string pmDesignator;
    bool designatorBeforeTime = false;
};

}  // namespace chromamatch
