#include "report/NumberFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace chromamatch {

namespace {

RegionalSettings WithSeparator(const std::string& symbol)
{
    RegionalSettings regional;
    regional.decimalSymbol = symbol;
    return regional;
}

}  // namespace

TEST(FormatInteger, PlainSignedDecimal)
{
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {13, "13"},
        {-5, "-5"},
        {1001, "1001"},
        {1000000, "1000000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatInteger(c.value), c.text) << c.value;
}

TEST(FormatFixed, RoundsTheExactValueHalfAwayFromZeroWithZeroRules)
{
    struct Case {
        const char* name;
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {"exact half rounds up, not to even", 0.125, 2, "0.13"},
        {"exact half, negative", -0.125, 2, "-0.13"},
        {"exact half with carry", 99.875, 2, "99.88"},
        {"exact half at four decimals", 0.15625, 4, "0.1563"},
        {"exact half at no decimals", 2.5, 0, "3"},
        {"2.675 is below the half as a double", 2.675, 2, "2.67"},
        {"0.015 is below the half as a double", 0.015, 2, "0.01"},
        {"0.005 is above the half as a double", 0.005, 2, "0.01"},
        {"carry into a new digit", 9.999, 2, "10.00"},
        {"luminance", 13.0, 4, "13.0000"},
        {"white u'", 0.24, 2, "0.24"},
        {"mean", 300.0 / 1180, 4, "0.2542"},
        {"zero", 0.0, 2, "0.00"},
        {"negative zero has no sign", -0.0, 4, "0.0000"},
        {"residue below a tenth of the unit is unsigned", -8e-17, 2, "0.00"},
        {"between a tenth and a half: negative zero", -0.003, 2, "-0.00"},
        {"double 0.001 is above a tenth of the unit", -0.001, 2, "-0.00"},
        {"the double just below 0.001 is not", std::nextafter(-0.001, 0.0), 2, "0.00"},
        {"double 1e-5 is above a tenth of the unit", -1e-5, 4, "-0.0000"},
        {"the double just below 1e-5 is not", std::nextafter(-1e-5, 0.0), 4, "0.0000"},
        {"half a unit rounds away", -0.00005, 4, "-0.0001"},
        {"large value keeps every digit", 1e20, 2, "100000000000000000000.00"},
        {"large negative value", -1e20, 4, "-100000000000000000000.0000"},
    };
    const RegionalSettings regional;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, regional), c.text);
    }
}

TEST(FormatFixed, LargestDoubleHasAllItsDigits)
{
    const std::string text = FormatFixed(DBL_MAX, 4, RegionalSettings{});
    EXPECT_EQ(text.substr(0, 10), "1797693134");
    EXPECT_EQ(text.size(), 309u + 5u);
    EXPECT_EQ(text.substr(text.size() - 5), ".0000");
}

TEST(FormatFixed, UsesTheRegionalSeparatorWithoutGrouping)
{
    struct Case {
        const char* name;
        const char* symbol;
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {"comma", ",", 300.0 / 1180, 4, "0,2542"},
        {"only the first character", ",.", 1234567.5, 2, "1234567,50"},
        {"multi-byte UTF-8 character", "\xC2\xB7", 0.24, 2,
            "0\xC2\xB7"
            "24"},
        {"empty falls back to a point", "", 0.46, 2, "0.46"},
        {"negative zero with comma", ",", -0.003, 2, "-0,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, WithSeparator(c.symbol)), c.text);
    }
}

TEST(FormatFixed, RejectsDecimalsOutOfRange)
{
    EXPECT_THROW(FormatFixed(1.0, -1, RegionalSettings{}), std::invalid_argument);
    EXPECT_THROW(FormatFixed(1.0, 10, RegionalSettings{}), std::invalid_argument);
}

TEST(DecimalSeparator, FirstUtf8CharacterOrPoint)
{
    struct Case {
        const char* name;
        const char* symbol;
        const char* separator;
    };
    const Case cases[] = {
        {"point", ".", "."},
        {"comma", ",", ","},
        {"first of several", ",;", ","},
        {"two-byte character whole",
            "\xD9\xAB"
            "x",
            "\xD9\xAB"},
        {"three-byte character whole", "\xE2\x80\xA4", "\xE2\x80\xA4"},
        {"empty", "", "."},
        {"truncated sequence", "\xC3", "."},
        {"stray continuation byte", "\x80", "."},
        {"lead byte without continuation",
            "\xC3"
            ",",
            "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecimalSeparator(WithSeparator(c.symbol)), c.separator);
    }
}

}  // namespace chromamatch
