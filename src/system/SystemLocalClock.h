#pragma once

#include "experiment/LocalClock.h"
#include "report/JournalRow.h"

namespace chromamatch {

// The local date and time of the system, in its configured time zone.
class SystemLocalClock : public LocalClock {
public:
    LocalDateTime LocalNow() override;
};

// The local date and time of a UTC time, in the system's configured time
// zone, to the millisecond.
LocalDateTime LocalTimeOf(UtcTime time);

}  // namespace chromamatch
