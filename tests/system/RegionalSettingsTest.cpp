#include "system/LocaleRegionalSource.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace chromamatch {

namespace {

TEST(RegionalSettingsTest, ALocaleGivesItsDecimalSymbolDatePatternAndTimeConventions)
{
    const struct {
        const char* locale;
        RegionalSettings expected;
    } cases[] = {
        // Hungarian: decimal comma, "yyyy. MM. dd.", 24-hour "H:mm".
        {"hu_HU", {",", "yyyy. MM. dd.", ":", false, false, "de.", "du.", false}},
        // US English: "M/d/yy", 12-hour "h:mm AP", the designator after the time.
        {"en_US", {".", "M/d/yy", ":", true, false, "AM", "PM", false}},
        // British English: "dd/MM/yyyy", 24-hour "HH:mm".
        {"en_GB", {".", "dd/MM/yyyy", ":", false, true, "am", "pm", false}},
        // Month names have no numeric form: ISO 8601 instead of "d MMM yyyy".
        {"C", {".", "yyyy-MM-dd", ":", false, true, "AM", "PM", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings s = RegionalSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(s.decimalSymbol, c.expected.decimalSymbol);
        EXPECT_EQ(s.shortDateFormat, c.expected.shortDateFormat);
        EXPECT_EQ(s.timeSeparator, c.expected.timeSeparator);
        EXPECT_EQ(s.twelveHourClock, c.expected.twelveHourClock);
        EXPECT_EQ(s.leadingZeroOnHours, c.expected.leadingZeroOnHours);
        EXPECT_EQ(s.amDesignator, c.expected.amDesignator);
        EXPECT_EQ(s.pmDesignator, c.expected.pmDesignator);
        EXPECT_EQ(s.designatorBeforeTime, c.expected.designatorBeforeTime);
    }
}

}  // namespace

}  // namespace chromamatch
