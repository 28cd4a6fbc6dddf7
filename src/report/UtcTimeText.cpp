#include "report/UtcTimeText.h"

#include <cstdio>

namespace chromamatch {

namespace {

using namespace std::chrono;

std::string TwoDigits(unsigned value)
{
    char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), 0};
    return text;
}

struct UtcParts {
    int year;
    unsigned month, day, hour, minute, second, millisecond;
};

UtcParts Split(UtcTime time)
{
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<unsigned>(clock.hours().count()), static_cast<unsigned>(clock.minutes().count()),
        static_cast<unsigned>(clock.seconds().count()), static_cast<unsigned>(clock.subseconds().count())};
}

std::string Year(int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

}  // namespace

std::string FormatUtcTime(UtcTime time)
{
    const UtcParts t = Split(time);
    char milli[4];
    std::snprintf(milli, sizeof milli, "%03u", t.millisecond);
    return Year(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "T" + TwoDigits(t.hour) + ":" +
        TwoDigits(t.minute) + ":" + TwoDigits(t.second) + "." + milli + "Z";
}

std::string JournalFileName(UtcTime runStart, long pid)
{
    const UtcParts t = Split(runStart);
    return Year(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "T" + TwoDigits(t.hour) +
        TwoDigits(t.minute) + TwoDigits(t.second) + "Z-" + std::to_string(pid) + ".csv";
}

}  // namespace chromamatch
