#pragma once

#include "experiment/UtcClock.h"

namespace chromamatch {

// The system clock's time of day in UTC, to the millisecond.
class SystemUtcClock : public UtcClock {
public:
    int MillisecondsSinceMidnight() override;
};

}  // namespace chromamatch
