#include "report/FormatTimestamp.h"

#include <gtest/gtest.h>

namespace chromamatch {

namespace {

RegionalSettings TwelveHour(const char* am, const char* pm, bool before)
{
    RegionalSettings regional;
    regional.twelveHourClock = true;
    regional.amDesignator = am;
    regional.pmDesignator = pm;
    regional.designatorBeforeTime = before;
    return regional;
}

}  // namespace

TEST(FormatTimestamp, DateThenTimeExceptAtMidnight)
{
    const RegionalSettings iso;  // yyyy-MM-dd, 24 hours, ":", no leading zero
    RegionalSettings leadingZero;
    leadingZero.leadingZeroOnHours = true;
    RegionalSettings dotted;
    dotted.timeSeparator = ".";

    struct Case {
        const char* name;
        LocalDateTime t;
        const RegionalSettings& regional;
        const char* text;
    };
    const Case cases[] = {
        {"example", {2005, 3, 14, 9, 5, 7, 0}, iso, "2005-03-14 9:05:07"},
        {"midnight: date alone", {2005, 3, 14, 0, 0, 0, 0}, iso, "2005-03-14"},
        {"milliseconds are disregarded at midnight", {2005, 3, 14, 0, 0, 0, 999}, iso, "2005-03-14"},
        {"one second after midnight", {2005, 3, 14, 0, 0, 1, 0}, iso, "2005-03-14 0:00:01"},
        {"cut, not rounded", {2005, 3, 14, 9, 5, 7, 999}, iso, "2005-03-14 9:05:07"},
        {"last second of the day", {2005, 12, 31, 23, 59, 59, 999}, iso, "2005-12-31 23:59:59"},
        {"leading zero on hours", {2005, 3, 14, 9, 5, 7, 0}, leadingZero, "2005-03-14 09:05:07"},
        {"time separator", {2005, 3, 14, 13, 5, 7, 0}, dotted, "2005-03-14 13.05.07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatTimestamp(c.t, c.regional), c.text);
    }
}

TEST(FormatTimestamp, TwelveHourClockWithDesignators)
{
    const RegionalSettings after = TwelveHour("AM", "PM", false);
    const RegionalSettings before = TwelveHour("de.", "du.", true);
    const RegionalSettings fallback = TwelveHour("", "", false);
    RegionalSettings zeroed = TwelveHour("AM", "PM", false);
    zeroed.leadingZeroOnHours = true;

    struct Case {
        const char* name;
        int hour;
        const RegionalSettings& regional;
        const char* time;
    };
    const Case cases[] = {
        {"hour 0 is 12 am", 0, after, "12:05:07 AM"},
        {"morning", 9, after, "9:05:07 AM"},
        {"last morning hour", 11, after, "11:05:07 AM"},
        {"noon is pm", 12, after, "12:05:07 PM"},
        {"13 is 1 pm", 13, after, "1:05:07 PM"},
        {"23 is 11 pm", 23, after, "11:05:07 PM"},
        {"designator before", 15, before, "du. 3:05:07"},
        {"designator before, morning", 0, before, "de. 12:05:07"},
        {"am fallback", 9, fallback, "9:05:07 am"},
        {"pm fallback", 21, fallback, "9:05:07 pm"},
        {"leading zero", 13, zeroed, "01:05:07 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatTimestamp({2005, 3, 14, c.hour, 5, 7, 0}, c.regional), std::string("2005-03-14 ") + c.time);
    }
}

TEST(FormatTimestamp, ShortDatePatterns)
{
    struct Case {
        const char* pattern;
        LocalDateTime t;
        const char* date;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", {2005, 3, 4, 0, 0, 0, 0}, "2005-03-04"},
        {"d.M.yyyy", {2005, 3, 4, 0, 0, 0, 0}, "4.3.2005"},
        {"dd/MM/yy", {2005, 3, 4, 0, 0, 0, 0}, "04/03/05"},
        {"M/d/yy", {2009, 12, 31, 0, 0, 0, 0}, "12/31/09"},
        {"yyyy. MM. dd.", {2005, 11, 24, 0, 0, 0, 0}, "2005. 11. 24."},
        {"d 'de' M 'de' yyyy", {2005, 3, 4, 0, 0, 0, 0}, "4 de 3 de 2005"},
        {"'dd' dd", {2005, 3, 4, 0, 0, 0, 0}, "dd 04"},
        {"yyyy 'open", {2005, 3, 4, 0, 0, 0, 0}, "2005 open"},
        {"y", {2005, 3, 4, 0, 0, 0, 0}, "5"},
        {"", {2005, 3, 4, 0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        RegionalSettings regional;
        regional.shortDateFormat = c.pattern;
        EXPECT_EQ(FormatTimestamp(c.t, regional), c.date);
    }
}

}  // namespace chromamatch
