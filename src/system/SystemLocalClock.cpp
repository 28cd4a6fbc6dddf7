#include "system/SystemLocalClock.h"

#include <chrono>
#include <ctime>

namespace chromamatch {

LocalDateTime SystemLocalClock::LocalNow()
{
    return LocalTimeOf(std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
}

LocalDateTime LocalTimeOf(UtcTime time)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(time));
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millisecond = (time - floor<std::chrono::seconds>(time)).count();
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
        static_cast<int>(millisecond)};
}

}  // namespace chromamatch
