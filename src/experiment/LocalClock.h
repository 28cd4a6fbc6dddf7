#pragma once

#include "report/LocalDateTime.h"

namespace chromamatch {

// The local date and time of this moment, as the reports' time stamps show it.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime LocalNow() = 0;
};

}  // namespace chromamatch
