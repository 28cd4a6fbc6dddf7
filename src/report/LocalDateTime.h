#pragma once

namespace chromamatch {

// A local calendar date and time of day.
struct LocalDateTime {
    int year;
    int month;  // 1 to 12
    int day;  // 1 to 31
    int hour;  // 0 to 23
    int minute;
    int second;
    int millisecond;
};

}  // namespace chromamatch
