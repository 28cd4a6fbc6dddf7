#include "report/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace chromamatch {

namespace {

// Largest number of decimals FormatFixed accepts: 5^9 times a 53-bit
// significand still fits the 128-bit products below.
constexpr int MaxDecimals = 9;

// True when a (finite, >= 0) is below 10^-k exactly, not merely below the
// double nearest 10^-k, which lies above or below the power depending on k.
bool BelowPowerOfTen(double a, int k)
{
    if (a == 0)
        return true;
    int e = 0;
    const double f = std::frexp(a, &e);  // a = f * 2^e, 0.5 <= f < 1
    const auto m = static_cast<unsigned __int128>(std::ldexp(f, 53));
    // a < 10^-k  <=>  m * 5^k * 2^(e - 53 + k) < 1
    const int s = e - 53 + k;
    if (s >= 0)
        return false;
    if (-s >= 127)
        return true;
    unsigned __int128 scaled = m;
    for (int i = 0; i < k; ++i)
        scaled *= 5;
    return scaled < (static_cast<unsigned __int128>(1) << -s);
}

// True when a (finite, >= 0) lies exactly halfway between two multiples of
// 10^-d. Such a value is (2n + 1) / (2 * 10^d); as a binary fraction it must
// be q / 2^(d+1) with q odd, so a * 2^(d+1) is an odd integer.
bool ExactHalfAt(double a, int d)
{
    const double q = std::ldexp(a, d + 1);
    return q == std::floor(q) && q < 0x1p53 && std::fmod(q, 2.0) == 1.0;
}

// Adds one unit in the last digit of a decimal text ("99.9" becomes "100.0").
void IncrementLastDigit(std::string& text)
{
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.')
            continue;
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(text.begin(), '1');
}

std::string FixedDigits(double a, int decimals)
{
    // Integer part of the largest double has 309 digits.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        throw std::logic_error("FormatFixed: buffer too small");
    return std::string(buffer, end);
}

}  // namespace

std::string FormatInteger(int value) { return std::to_string(value); }

std::string DecimalSeparator(const RegionalSettings& regional)
{
    const std::string& symbol = regional.decimalSymbol;
    if (symbol.empty())
        return ".";
    const auto lead = static_cast<unsigned char>(symbol[0]);
    std::size_t length = 0;
    if (lead < 0x80)
        length = 1;
    else if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    // A malformed symbol would put invalid UTF-8 into every number: use ".".
    if (length == 0 || symbol.size() < length)
        return ".";
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(symbol[i]) & 0xC0) != 0x80)
            return ".";
    return symbol.substr(0, length);
}

std::string FormatFixed(double value, int decimals, const RegionalSettings& regional)
{
    if (decimals < 0 || decimals > MaxDecimals)
        throw std::invalid_argument("FormatFixed: decimals out of range");
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const double a = std::fabs(value);
    // Below a tenth of the last unit the text is an unsigned zero, so -8e-17
    // does not show as "-0.00"; from there to half a unit it is "-0.00".
    const bool negative = std::signbit(value) && !BelowPowerOfTen(a, decimals + 1);

    std::string text;
    if (ExactHalfAt(a, decimals)) {
        // to_chars rounds exact halves to even; this format rounds them away
        // from zero. With one more decimal the half is written exactly.
        text = FixedDigits(a, decimals + 1);
        text.pop_back();
        if (decimals == 0)
            text.pop_back();  // the '.' before the dropped 5
        IncrementLastDigit(text);
    } else {
        text = FixedDigits(a, decimals);
    }

    if (decimals > 0) {
        const std::string separator = DecimalSeparator(regional);
        if (separator != ".")
            text.replace(text.find('.'), 1, separator);
    }
    if (negative)
        text.insert(text.begin(), '-');
    return text;
}

}  // namespace chromamatch
