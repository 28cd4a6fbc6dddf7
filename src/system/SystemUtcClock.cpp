#include "system/SystemUtcClock.h"

#include <chrono>

namespace chromamatch {

int SystemUtcClock::MillisecondsSinceMidnight()
{
    using namespace std::chrono;
    // system_clock counts UTC without leap seconds, so every day has 86,400,000 ms.
    const auto now = floor<milliseconds>(system_clock::now());
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<int>(sinceMidnight.count());
}

}  // namespace chromamatch
