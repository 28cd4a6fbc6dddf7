#pragma once

#include <vsgv8.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace chromamatch {

namespace stimulus_test {

// The configuration the tests give the library, changed one field at a time
// and passed on whole at each change, as a program passes its settings.
struct TestConfiguration {
    int32_t output = VSGX_OUTPUT_WINDOW;
    std::string screen;
    std::string profile;
    double white = VSGX_DEFAULT_WHITE_LUMINANCE;
    int32_t dither = VSGX_DITHER_SPATIAL;
};

inline TestConfiguration& Configuration()
{
    static TestConfiguration configuration;
    return configuration;
}

inline int32_t ApplyConfiguration()
{
    const TestConfiguration& c = Configuration();
    const VsgxConfiguration given{c.output, c.screen.c_str(), c.profile.c_str(), c.white, c.dither};
    return vsgxConfigure(&given);
}

// Back to the library's defaults: the window output, sRGB, 80 cd/m2, the dither.
inline void ClearSettings()
{
    Configuration() = TestConfiguration{};
    EXPECT_EQ(ApplyConfiguration(), 0);
}

inline void SetOutput(int32_t output)
{
    Configuration().output = output;
    EXPECT_EQ(ApplyConfiguration(), 0);
}

inline void SetScreen(const std::string& screen)
{
    Configuration().screen = screen;
    EXPECT_EQ(ApplyConfiguration(), 0);
}

// Empty: the built-in sRGB profile.
inline void SetProfile(const std::string& path)
{
    Configuration().profile = path;
    EXPECT_EQ(ApplyConfiguration(), 0);
}

inline void SetWhite(double white)
{
    Configuration().white = white;
    EXPECT_EQ(ApplyConfiguration(), 0);
}

inline void SetDither(int32_t dither)
{
    Configuration().dither = dither;
    EXPECT_EQ(ApplyConfiguration(), 0);
}

inline std::string LastError()
{
    std::string text(static_cast<std::size_t>(vsgxLastError(nullptr, 0)), '\0');
    vsgxLastError(text.data(), static_cast<int32_t>(text.size() + 1));
    return text;
}

// Keeps what the library tells its log handler while it lives.
class LogRecorder {
public:
    struct Entry {
        int32_t level;
        std::string message;
        bool operator==(const Entry&) const = default;
    };
    LogRecorder() { vsgxSetLogHandler(Record, this); }
    ~LogRecorder() { vsgxSetLogHandler(nullptr, nullptr); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    static void Record(void* context, int32_t level, const char* message)
    {
        static_cast<LogRecorder*>(context)->entries_.push_back({level, message});
    }
    std::vector<Entry> entries_;
};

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
        SetOutput(VSGX_OUTPUT_HEADLESS);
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
