// The stimulus library's calls in any order with any arguments, on its
// headless output: every call must return (0 or a VSG_ERR_* refusal other
// than an internal fault), never crash, read or write out of bounds, leak or
// hang. The colour buffers hold all 256 entries, as the calls' contract asks
// of the caller. Configurations come with any output, white and dither, and
// a screen and profile path from a few; there is no application, so the
// window output is refused.
#include "vsgv8.h"

#include "FuzzInput.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace chromamatch;

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void CheckResult(std::int32_t result) { Check(result == 0 || (result <= VSG_ERR_SETTINGS && result >= VSG_ERR_FILE)); }

// The configuration every run starts from: in memory, the built-in sRGB.
void ConfigureHeadless()
{
    VsgxConfiguration headless{};
    Check(vsgxDefaultConfiguration(&headless) == 0);
    headless.output = VSGX_OUTPUT_HEADLESS;
    Check(vsgxConfigure(&headless) == 0);
}

// A text field of a facts struct is zero-terminated within its size.
template <std::size_t Size> void CheckTerminated(const char (&field)[Size]) { Check(std::memchr(field, 0, Size)); }

std::int64_t messagesTold = 0;
void CountMessage(void*, std::int32_t level, const char* message)
{
    Check((level == VSGX_LOG_ERROR || level == VSGX_LOG_WARNING) && message != nullptr);
    ++messagesTold;
}

// Positions and sizes in pixels, colours from 0 to about 1 (beyond, now and
// then), each now and then any double at all.
constexpr double Pixels = 8.0;
constexpr double Colour = 1.0 / 100;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ConfigureHeadless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    std::array<double, VSG_PALETTE_SIZE * 3> colours{};
    for (double& c : colours)
        c = 0.5;
    CheckResult(vsgInit(""));
    for (int call = 0; call < 64 && !in.empty(); ++call) {
        // The first 13 calls keep their numbers, so the seed corpus still
        // reads as the program's call sequences.
        switch (in.byte() % 17) {
        case 0:
            CheckResult(vsgSetColourSpace(in.integer()));
            break;
        case 1: {
            const std::int32_t paletteSize = in.byte() & 1 ? 256 : in.integer();
            const std::int32_t page = in.integer();
            CheckResult(vsgSetDrawPage(paletteSize, page, in.integer()));
            break;
        }
        case 2: {
            const std::int32_t index = in.integer();
            const std::int32_t limit = in.integer();
            double colour[3] = {in.real(Colour), in.real(Colour), in.real(Colour)};
            CheckResult(vsgPaletteSet(index, limit, colour));
            break;
        }
        case 3: {
            const std::int32_t first = in.integer();
            const std::int32_t count = in.integer();
            for (int i = 0; i < 6; ++i)
                colours[in.byte() % colours.size()] = in.real(Colour);
            CheckResult(vsgPaletteWrite(colours.data(), first, count));
            break;
        }
        case 4:
            CheckResult(vsgSetPen1(in.integer()));
            break;
        case 5: {
            const double x = in.real(Pixels), y = in.real(Pixels), w = in.real(Pixels);
            CheckResult(vsgDrawOval(x, y, w, in.real(Pixels)));
            break;
        }
        case 6:
            CheckResult(vsgSetDisplayPage(in.integer()));
            break;
        case 7: {
            VsgxStatus status;
            CheckResult(vsgxGetStatus(&status));
            break;
        }
        case 8: {
            double colour[3];
            const std::int32_t index = in.integer();
            CheckResult(vsgxPaletteColour(index, colour));
            CheckResult(vsgxPaletteRgb(index, colour));
            break;
        }
        case 9: {
            std::uint8_t rgb[3];
            const std::int32_t column = in.integer();
            // The pixel's palette index, or a refusal.
            const std::int32_t result = vsgxDisplayedPixel(column, in.integer(), rgb);
            Check(result < VSG_PALETTE_SIZE && (result >= 0 || result >= VSG_ERR_FILE));
            break;
        }
        case 10:
            // Reopening, with whatever configuration the run has given.
            CheckResult(vsgInit(in.byte() & 1 ? "" : nullptr));
            break;
        case 11:
            CheckResult(vsgxClose());
            break;
        case 12: {
            CheckResult(vsgxLogCalls(in.byte() & 1));
            char log[256];
            const std::int32_t length = vsgxCallLog(log, in.byte() % (sizeof log + 1));
            Check(length >= 0);
            break;
        }
        case 13: {
            static const char* const paths[] = {
                nullptr, "", "/nonexistent/display.icc", "/dev/null", "/proc/self/maps"};
            static const char* const screens[] = {nullptr, "", "0", "1", "HDMI-1", "-1"};
            const std::int32_t output = in.integer();
            const double white = in.real(Pixels);
            const std::int32_t dither = in.integer();
            const VsgxConfiguration given{output % 4, screens[in.byte() % 6], paths[in.byte() % 5], white, dither % 3};
            const std::int32_t result = vsgxConfigure(&given);
            CheckResult(result);
            Check(result == 0 || vsgxLastError(nullptr, 0) > 0);
            break;
        }
        case 14: {
            VsgxOutputFacts output;
            std::memset(&output, 0x5a, sizeof output);
            CheckResult(vsgxGetOutputFacts(&output));
            CheckTerminated(output.screenName);
            VsgxProfileFacts profile;
            std::memset(&profile, 0x5a, sizeof profile);
            CheckResult(vsgxGetProfileFacts(&profile));
            CheckTerminated(profile.description);
            CheckTerminated(profile.deviceClass);
            CheckTerminated(profile.sha256);
            break;
        }
        case 15: {
            char text[64];
            const std::size_t size = in.byte() % (sizeof text + 1);
            const std::int32_t length = vsgxLastError(size ? text : nullptr, static_cast<std::int32_t>(size));
            Check(length >= 0 && (size == 0 || std::strlen(text) == std::min<std::size_t>(length, size - 1)));
            break;
        }
        case 16:
            CheckResult(vsgxSetLogHandler(in.byte() & 1 ? CountMessage : nullptr, nullptr));
            Check(vsgxVersion() == VSGV8_VERSION);
            break;
        }
    }
    CheckResult(vsgxSetLogHandler(nullptr, nullptr));
    ConfigureHeadless();
    CheckResult(vsgxClose());
    CheckResult(vsgxLogCalls(0));
    return 0;
}
