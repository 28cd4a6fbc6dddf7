#pragma once

namespace chromamatch {

// Time of day in UTC, milliseconds since midnight (0 to 86,399,999).
class UtcClock {
public:
    virtual ~UtcClock() = default;
    virtual int MillisecondsSinceMidnight() = 0;
};

}  // namespace chromamatch
