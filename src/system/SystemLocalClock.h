#pragma once

#include "experiment/LocalClock.h"

namespace chromamatch {

// The local date and time of the system, in its configured time zone.
class SystemLocalClock : public LocalClock {
public:
    LocalDateTime LocalNow() override;
};

}  // namespace chromamatch
