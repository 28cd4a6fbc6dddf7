// The stimulus library's calls in any order with any arguments, on its
// headless output: every call must return (0 or a VSG_ERR_* refusal), never
// crash, read or write out of bounds, leak or hang. The colour buffers hold
// all 256 entries, as the calls' contract asks of the caller.
#include "vsgv8.h"

#include "FuzzInput.h"

#include <array>
#include <cstdint>
#include <cstdlib>

using namespace chromamatch;

namespace {

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void CheckResult(std::int32_t result) { Check(result == 0 || (result <= VSG_ERR_SETTINGS && result >= VSG_ERR_FILE)); }

// Positions and sizes in pixels, colours from 0 to about 1 (beyond, now and
// then), each now and then any double at all.
constexpr double Pixels = 8.0;
constexpr double Colour = 1.0 / 100;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("CHROMAMATCH_STIMULUS_OUTPUT", "headless", 1);
    unsetenv("CHROMAMATCH_STIMULUS_PROFILE");
    unsetenv("CHROMAMATCH_STIMULUS_WHITE");
    unsetenv("CHROMAMATCH_STIMULUS_SCREEN");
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
        switch (in.byte() % 13) {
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
            // Reopening; a refused option only prints its cause, which
            // would flood the fuzzer's log.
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
        }
    }
    CheckResult(vsgxClose());
    CheckResult(vsgxLogCalls(0));
    return 0;
}
