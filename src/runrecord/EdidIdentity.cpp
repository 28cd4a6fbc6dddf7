#include "runrecord/EdidIdentity.h"

#include <cstdint>

namespace chromamatch {

namespace {

constexpr std::size_t BaseBlock = 128;
constexpr std::string_view Header("\x00\xff\xff\xff\xff\xff\xff\x00", 8);
// The four 18-byte descriptors of the base block.
constexpr std::size_t Descriptors[] = {54, 72, 90, 108};
constexpr unsigned char MonitorName = 0xfc;
constexpr unsigned char SerialText = 0xff;

unsigned Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// A descriptor's text: up to 13 bytes, ended by a line feed, padded with
// blanks.
std::string DescriptorText(std::string_view bytes, std::size_t at)
{
    std::string text;
    for (std::size_t i = at + 5; i < at + 18; ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\0')
            break;
        text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace

std::optional<EdidIdentity> ParseEdid(std::string_view bytes)
{
    if (bytes.size() < BaseBlock || bytes.substr(0, Header.size()) != Header)
        return std::nullopt;
    EdidIdentity identity;
    // Three letters of five bits each, big-endian, 1 for 'A'.
    const unsigned vendor = Byte(bytes, 8) << 8 | Byte(bytes, 9);
    for (const unsigned shift : {10u, 5u, 0u}) {
        const unsigned letter = vendor >> shift & 0x1f;
        identity.vendor += (letter >= 1 && letter <= 26) ? static_cast<char>('A' + letter - 1) : '?';
    }
    identity.product = static_cast<int>(Byte(bytes, 10) | Byte(bytes, 11) << 8);
    const std::uint32_t serial = Byte(bytes, 12) | Byte(bytes, 13) << 8 | Byte(bytes, 14) << 16 |
        static_cast<std::uint32_t>(Byte(bytes, 15)) << 24;
    if (serial != 0)
        identity.serial = std::to_string(serial);
    // Bytes 21 and 22: the maximum image size in cm, both or neither.
    if (Byte(bytes, 21) != 0 && Byte(bytes, 22) != 0) {
        identity.widthMm = static_cast<int>(Byte(bytes, 21)) * 10;
        identity.heightMm = static_cast<int>(Byte(bytes, 22)) * 10;
    }
    // The first detailed timing (a pixel clock not zero) gives it in mm,
    // 12 bits each: bytes 12 and 13 of the descriptor, the upper nibbles in 14.
    if (const std::size_t at = Descriptors[0]; Byte(bytes, at) != 0 || Byte(bytes, at + 1) != 0) {
        const int width = static_cast<int>(Byte(bytes, at + 12) | (Byte(bytes, at + 14) >> 4) << 8);
        const int height = static_cast<int>(Byte(bytes, at + 13) | (Byte(bytes, at + 14) & 0x0f) << 8);
        if (width > 0 && height > 0) {
            identity.widthMm = width;
            identity.heightMm = height;
        }
    }
    for (const std::size_t at : Descriptors) {
        // A display descriptor, not a timing: its first two bytes are zero.
        if (Byte(bytes, at) != 0 || Byte(bytes, at + 1) != 0)
            continue;
        if (Byte(bytes, at + 3) == MonitorName)
            identity.name = DescriptorText(bytes, at);
        else if (Byte(bytes, at + 3) == SerialText)
            identity.serial = DescriptorText(bytes, at);
    }
    return identity;
}

}  // namespace chromamatch
