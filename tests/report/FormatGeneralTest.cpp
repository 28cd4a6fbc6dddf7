#include "report/FormatGeneral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace chromamatch {

TEST(FormatGeneral, WritesFifteenSignificantDigitsInFixedOrExponentForm)
{
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"zero", 0.0, "0"},
        {"negative zero", -0.0, "0"},
        {"white", 0.24, "0.24"},
        {"negative step", -0.01, "-0.01"},
        {"plane pixel", 300.0 / 1180, "0.254237288135593"},
        {"smallest fixed", 0.0001, "0.0001"},
        {"below fixed: exponent", 0.00009, "9E-5"},
        {"rounding lifts into fixed form", 0.0009999999999999999, "0.001"},
        {"fifteen integer digits", 123456789012345.0, "123456789012345"},
        {"sixteen integer digits: exponent", 1234567890123456.0, "1.23456789012346E15"},
        {"rounding carries into the sixteenth digit", 999999999999999.9, "1E15"},
        {"residue", 2.0837010502455788e-19, "2.08370105024558E-19"},
        {"integer", 1001.0, "1001"},
        {"trailing zeros of the integer part stay", 1e14, "100000000000000"},
        {"mixed", 12345.678, "12345.678"},
        {"one", 1.0, "1"},
        {"negative exponent form", -2.5e-7, "-2.5E-7"},
        {"large", 1e300, "1E300"},
        {"largest", 1.7976931348623157e308, "1.79769313486232E308"},
        {"smallest subnormal", 4.9406564584124654e-324, "4.94065645841247E-324"},
        {"sum in extended", 0.1 + 0.2, "0.3"},
        {"sixteenth digit 4 rounds down", 0.1234567890123454, "0.123456789012345"},
    };
    const RegionalSettings regional;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatGeneral(c.value, regional), c.text);
    }
}

TEST(FormatGeneral, ExactHalvesAtTheSixteenthDigitRoundAwayFromZero)
{
    // These doubles hold exactly 16 significant digits ending in 5: the
    // sixteenth digit of 5 rounds up, also where rounding to even would not.
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"integer half, even neighbour below", 1000000000000005.0, "1.00000000000001E15"},
        {"integer half, odd neighbour below", 1000000000000015.0, "1.00000000000002E15"},
        {"fraction half", 12345678901234.25, "12345678901234.3"},
        {"negative half", -12345678901234.25, "-12345678901234.3"},
        // Just below a half: the seventeen-digit rounding shows "50" but the
        // exact value is below, so the fifteenth digit stays.
        {"just below a half", std::nextafter(12345678901234.25, 0.0), "12345678901234.2"},
        {"just above a half", std::nextafter(12345678901234.25, 1e20), "12345678901234.3"},
    };
    const RegionalSettings regional;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatGeneral(c.value, regional), c.text);
    }
}

TEST(FormatGeneral, UsesTheRegionalSeparator)
{
    RegionalSettings comma;
    comma.decimalSymbol = ",";
    EXPECT_EQ(FormatGeneral(300.0 / 1180, comma), "0,254237288135593");
    EXPECT_EQ(FormatGeneral(2.0837010502455788e-19, comma), "2,08370105024558E-19");
    EXPECT_EQ(FormatGeneral(1234567.5, comma), "1234567,5") << "no digit grouping";
    RegionalSettings none;
    none.decimalSymbol = "";
    EXPECT_EQ(FormatGeneral(0.24, none), "0.24");
}

TEST(FormatGeneral, AgreesWithCorrectRoundingAwayFromHalves)
{
    // Off exact halves, 15 correctly rounded digits are those of "%.14e";
    // the text must denote the same number. Values whose sixteenth and
    // seventeenth digits read 50 may be exact halves, which "%.14e" rounds
    // to even: the table above covers them.
    std::mt19937_64 engine(20050314);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-25, 25);
    const RegionalSettings regional;
    for (int i = 0; i < 20000; ++i) {
        const double x = mantissa(engine) * std::pow(10.0, exponent(engine)) * (i % 2 ? -1 : 1);
        char guard[40];
        std::snprintf(guard, sizeof guard, "%.16e", std::fabs(x));
        if (guard[16] == '5' && guard[17] == '0')
            continue;
        char expected[40];
        std::snprintf(expected, sizeof expected, "%.14e", x);
        const std::string text = FormatGeneral(x, regional);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), std::strtod(expected, nullptr)) << text << " vs " << expected;
    }
}

}  // namespace chromamatch
