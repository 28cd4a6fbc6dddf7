#include "report/FormatGeneral.h"

#include "report/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace chromamatch {

namespace {

constexpr int SignificantDigits = 15;

// The digits of |x| rounded to 15 significant figures, half away from zero on
// the double's exact decimal value, and the exponent E with
// |x| = 0.d1d2...dk * 10^E. Trailing zeros are dropped.
struct Decimal {
    char digits[SignificantDigits];
    int count;
    int exponent;
};

// Writes the first `wanted` significant digits of a (> 0, finite) as to_chars
// rounds them (correctly, exact halves to even) and returns the decimal
// exponent of the first one.
int ScientificDigits(double a, int wanted, char* out)
{
    char buffer[800];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, wanted - 1);
    (void)ec;  // 800 characters hold every double at any precision used here
    // "d.ddd...e+XX", not terminated
    out[0] = buffer[0];
    const char* p = buffer + 2;
    for (int i = 1; i < wanted; ++i)
        out[i] = *p++;
    ++p;  // 'e'
    if (*p == '+')
        ++p;
    int exponent = 0;
    std::from_chars(p, end, exponent);
    return exponent;
}

Decimal Round15(double a)
{
    // 17 correctly rounded digits decide the 15th unless they read "...50"
    // in places 16 and 17: then the exact value may lie on either side of
    // the half, or on it. Doubles have at most 767 significant digits, so
    // 780 digits are the exact value.
    constexpr int Guard = SignificantDigits + 2;
    constexpr int Exact = 780;
    char digits[Exact];
    int exponent = ScientificDigits(a, Guard, digits);
    if (digits[SignificantDigits] == '5' && digits[SignificantDigits + 1] == '0')
        exponent = ScientificDigits(a, Exact, digits);
    const bool up = digits[SignificantDigits] >= '5';

    Decimal d{};
    for (int i = 0; i < SignificantDigits; ++i)
        d.digits[i] = digits[i];
    d.exponent = exponent + 1;
    if (up) {
        int i = SignificantDigits - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits[0] = '1';  // 999...9 carried into a new leading digit
            ++d.exponent;
        }
    }
    d.count = SignificantDigits;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

}  // namespace

std::string FormatGeneral(double x, const RegionalSettings& regional)
{
    if (x == 0)
        return "0";
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";

    const Decimal d = Round15(std::fabs(x));
    const std::string separator = DecimalSeparator(regional);
    const int k = d.count;
    const int e = d.exponent;

    std::string text;
    text.reserve(24);
    if (x < 0)
        text += '-';
    if (e >= -3 && e <= 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-e), '0');
        text.append(d.digits, static_cast<std::size_t>(k));
    } else if (e >= 1 && e <= SignificantDigits) {
        if (k <= e) {
            text.append(d.digits, static_cast<std::size_t>(k));
            text.append(static_cast<std::size_t>(e - k), '0');
        } else {
            text.append(d.digits, static_cast<std::size_t>(e));
            text += separator;
            text.append(d.digits + e, static_cast<std::size_t>(k - e));
        }
    } else {
        text += d.digits[0];
        if (k > 1) {
            text += separator;
            text.append(d.digits + 1, static_cast<std::size_t>(k - 1));
        }
        text += 'E';
        text += std::to_string(e - 1);
    }
    return text;
}

}  // namespace chromamatch
