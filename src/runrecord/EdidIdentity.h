#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace chromamatch {

// A monitor's identity as its EDID (VESA E-EDID 1.x base block) gives it.
struct EdidIdentity {
    std::string vendor;  // the three-letter manufacturer code, e.g. "DEL"
    int product = 0;  // the manufacturer's product code
    // The serial-number descriptor's text where there is one, else the
    // 32-bit serial number in decimal; empty when neither is given.
    std::string serial;
    std::string name;  // the monitor-name descriptor's text, else empty
    // The visible image's size, mm: the first detailed timing's, else the
    // base block's whole centimetres; 0 where the EDID gives none (a
    // projector, or an aspect ratio only).
    int widthMm = 0, heightMm = 0;
};

// The identity in an EDID's first 128 bytes; nothing when they are too few
// or lack the EDID header.
std::optional<EdidIdentity> ParseEdid(std::string_view bytes);

}  // namespace chromamatch
