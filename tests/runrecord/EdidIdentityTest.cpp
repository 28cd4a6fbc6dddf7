#include "runrecord/EdidIdentity.h"

#include <gtest/gtest.h>

#include <string>

namespace chromamatch {

namespace {

// A base block with the fields the identity reads; the rest (timings,
// checksum) does not matter to it. Manufacturer "DEL": D=4, E=5, L=12 in
// five bits each, 0b0'00100'00101'01100 = 0x10ac.
std::string Edid(std::uint32_t serial, const std::string& name, const std::string& serialText)
{
    std::string bytes(128, '\0');
    bytes.replace(0, 8, std::string("\x00\xff\xff\xff\xff\xff\xff\x00", 8));
    bytes[8] = '\x10';
    bytes[9] = '\xac';
    bytes[10] = '\x34';  // product 0xa134, little-endian
    bytes[11] = '\xa1';
    for (int i = 0; i < 4; ++i)
        bytes[12 + i] = static_cast<char>(serial >> (8 * i) & 0xff);
    // First descriptor: a detailed timing (its first bytes not zero).
    bytes[54] = '\x01';
    bytes[55] = '\x1d';
    const auto descriptor = [&bytes](std::size_t at, char tag, const std::string& text) {
        bytes[at + 3] = tag;
        std::string field = text.substr(0, 13);
        if (field.size() < 13)
            field += '\n' + std::string(12 - field.size(), ' ');
        bytes.replace(at + 5, 13, field);
    };
    if (!name.empty())
        descriptor(72, '\xfc', name);
    if (!serialText.empty())
        descriptor(90, '\xff', serialText);
    return bytes;
}

}  // namespace

TEST(EdidIdentity, ReadsVendorProductSerialAndName)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* serial;
        const char* monitorName;
    };
    const Case cases[] = {
        {"name and serial text", Edid(0x01020304, "LAB MONITOR", "ABC123"), "ABC123", "LAB MONITOR"},
        {"serial number only", Edid(16909060, "", ""), "16909060", ""},
        {"a name of the full 13 bytes", Edid(0, "THIRTEENCHARS", ""), "", "THIRTEENCHARS"},
        {"neither", Edid(0, "", ""), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto identity = ParseEdid(c.bytes);
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->vendor, "DEL");
        EXPECT_EQ(identity->product, 0xa134);
        EXPECT_EQ(identity->serial, c.serial);
        EXPECT_EQ(identity->name, c.monitorName);
    }
}

TEST(EdidIdentity, ReadsTheImageSizeFromTheTimingElseTheWholeCentimetres)
{
    struct Case {
        const char* name;
        int cmWidth, cmHeight;  // bytes 21 and 22
        int timingWidth, timingHeight;  // the first detailed timing's, mm
        bool timing;  // the first descriptor is a timing, not a display descriptor
        int widthMm, heightMm;
    };
    const Case cases[] = {
        {"a 24-inch monitor's timing in mm over its centimetres", 53, 30, 531, 299, true, 531, 299},
        {"sizes over 255 mm need the upper nibbles", 70, 39, 697, 392, true, 697, 392},
        {"a timing without a size: the centimetres", 53, 30, 0, 0, true, 530, 300},
        {"no timing first: the centimetres", 53, 30, 531, 299, false, 530, 300},
        {"an aspect ratio only (one byte zero): none", 0, 79, 0, 0, true, 0, 0},
        {"a projector: none", 0, 0, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = Edid(0, "", "");
        bytes[21] = static_cast<char>(c.cmWidth);
        bytes[22] = static_cast<char>(c.cmHeight);
        if (!c.timing) {
            bytes[54] = '\0';
            bytes[55] = '\0';
            bytes[57] = '\x10';  // a dummy descriptor
        }
        bytes[54 + 12] = static_cast<char>(c.timingWidth & 0xff);
        bytes[54 + 13] = static_cast<char>(c.timingHeight & 0xff);
        bytes[54 + 14] = static_cast<char>((c.timingWidth >> 8) << 4 | (c.timingHeight >> 8));
        const auto identity = ParseEdid(bytes);
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->widthMm, c.widthMm);
        EXPECT_EQ(identity->heightMm, c.heightMm);
    }
}

TEST(EdidIdentity, RefusesWhatIsNoEdid)
{
    const std::string good = Edid(1, "X", "");
    EXPECT_FALSE(ParseEdid(good.substr(0, 127)));
    std::string noHeader = good;
    noHeader[0] = '\x01';
    EXPECT_FALSE(ParseEdid(noHeader));
    EXPECT_FALSE(ParseEdid(""));
}

}  // namespace chromamatch
