#pragma once

#include <vsgv8.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace chromamatch {

namespace stimulus_test {

inline void ClearSettings()
{
    for (const char* name : {"CHROMAMATCH_STIMULUS_OUTPUT", "CHROMAMATCH_STIMULUS_SCREEN",
             "CHROMAMATCH_STIMULUS_PROFILE", "CHROMAMATCH_STIMULUS_WHITE", "CHROMAMATCH_STIMULUS_DITHER"})
        unsetenv(name);
}

inline VsgxStatus Status()
{
    VsgxStatus status{};
    vsgxGetStatus(&status);
    return status;
}

inline std::array<double, 3> PaletteRgb(int index)
{
    std::array<double, 3> rgb{-1, -1, -1};
    vsgxPaletteRgb(index, rgb.data());
    return rgb;
}

inline std::array<double, 3> PaletteColour(int index)
{
    std::array<double, 3> colour{-1, -1, -1};
    vsgxPaletteColour(index, colour.data());
    return colour;
}

// Whether `level` is one of the two output levels (of `maxLevel` + 1) nearest
// the full-precision channel value `value`, 0..1.
inline bool IsNearestLevel(int level, double value, int maxLevel)
{
    const double scaled = value * maxLevel;
    return level >= std::floor(scaled - 1e-9) && level <= std::ceil(scaled + 1e-9);
}

// Whether the 8-bit colour 0xRRGGBB is one a dither makes of palette entry
// `index`: each channel one of the two levels nearest its monitor RGB.
inline bool ShowsEntry(std::uint32_t colour, int index)
{
    const std::array<double, 3> rgb = PaletteRgb(index);
    for (int channel = 0; channel < 3; ++channel)
        if (!IsNearestLevel(static_cast<int>(colour >> (16 - 8 * channel) & 0xff), rgb[channel], 255))
            return false;
    return true;
}

// The 8-bit colour a palette entry shows on the screen without the dither,
// each channel at its nearest level, 0xRRGGBB.
inline std::uint32_t ScreenColour(int index)
{
    const std::array<double, 3> rgb = PaletteRgb(index);
    std::uint32_t colour = 0;
    for (double channel : rgb)
        colour = colour << 8 | static_cast<std::uint32_t>(std::lround(channel * 255));
    return colour;
}

inline std::uint32_t DisplayedColour(int column, int row)
{
    std::uint8_t rgb[3] = {0, 0, 0};
    vsgxDisplayedPixel(column, row, rgb);
    return static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
}

inline std::string CallLog()
{
    std::string log(static_cast<std::size_t>(vsgxCallLog(nullptr, 0)), '\0');
    vsgxCallLog(log.data(), static_cast<int32_t>(log.size() + 1));
    return log;
}

// The library opened headless with the given settings; closed, with its
// call log off, after each test.
class HeadlessLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSettings();
        setenv("CHROMAMATCH_STIMULUS_OUTPUT", "headless", 1);
    }

    void TearDown() override
    {
        vsgxClose();
        vsgxLogCalls(0);
        ClearSettings();
    }

    void Open() { ASSERT_EQ(vsgInit(""), 0); }
};

}  // namespace stimulus_test

}  // namespace chromamatch
