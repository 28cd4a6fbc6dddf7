#include "report/FormatTimestamp.h"

namespace chromamatch {

namespace {

void AppendNumber(std::string& text, int value, int minimumDigits)
{
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minimumDigits)
        text.append(static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
    text += digits;
}

// Short date patterns: d and dd (day), M and MM (month), y and yy (year of
// the century, without and with a leading zero), yyy and longer (the full
// year, at least four digits). A longer run of d or M counts as dd or MM, as
// there are no day or month names here. Text in single quotes, and every
// other character, stands for itself.
std::string FormatDate(const LocalDateTime& t, const std::string& pattern)
{
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            const std::size_t close = pattern.find('\'', i + 1);
            const std::size_t end = close == std::string::npos ? pattern.size() : close;
            text.append(pattern, i + 1, end - i - 1);
            i = close == std::string::npos ? end : end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        case 'd':
            AppendNumber(text, t.day, run >= 2 ? 2 : 1);
            break;
        case 'M':
            AppendNumber(text, t.month, run >= 2 ? 2 : 1);
            break;
        case 'y':
            if (run <= 2)
                AppendNumber(text, t.year % 100, static_cast<int>(run));
            else
                AppendNumber(text, t.year, 4);
            break;
        default:
            text.append(run, c);
            break;
        }
        i += run;
    }
    return text;
}

std::string FormatTime(const LocalDateTime& t, const RegionalSettings& regional)
{
    int hour = t.hour;
    std::string designator;
    if (regional.twelveHourClock) {
        const bool morning = hour < 12;
        designator = morning ? regional.amDesignator : regional.pmDesignator;
        if (designator.empty())
            designator = morning ? "am" : "pm";
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }

    std::string time;
    AppendNumber(time, hour, regional.leadingZeroOnHours ? 2 : 1);
    time += regional.timeSeparator;
    AppendNumber(time, t.minute, 2);
    time += regional.timeSeparator;
    AppendNumber(time, t.second, 2);  // cut to the whole second: milliseconds are dropped

    if (designator.empty())
        return time;
    return regional.designatorBeforeTime ? designator + " " + time : time + " " + designator;
}

}  // namespace

std::string FormatTimestamp(const LocalDateTime& t, const RegionalSettings& regional)
{
    std::string text = FormatDate(t, regional.shortDateFormat);
    if (t.hour == 0 && t.minute == 0 && t.second == 0)
        return text;
    text += ' ';
    text += FormatTime(t, regional);
    return text;
}

}  // namespace chromamatch
