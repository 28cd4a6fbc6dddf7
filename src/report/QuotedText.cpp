#include "report/QuotedText.h"

namespace chromamatch {

std::string Printable(std::string_view bytes)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            text += "\\x";
            text += Hex[byte >> 4];
            text += Hex[byte & 0xf];
        }
    }
    return text;
}

std::string Quoted(std::string_view bytes, std::size_t shown)
{
    if (bytes.size() <= shown)
        return "\"" + Printable(bytes) + "\"";
    return "\"" + Printable(bytes.substr(0, shown)) + "...\"";
}

}  // namespace chromamatch
