#include "console/AlsaToneSink.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// A tone holds its handler for its whole duration even without a device, as
// the cues pace the operator's input.
TEST(AlsaToneSinkTest, WithoutADeviceATonesIsASilentWaitOfItsFullDuration)
{
    AlsaToneSink tones("chromamatch_no_such_device");
    EXPECT_FALSE(tones.HasDevice());
    for (int durationMs : {10, 50}) {
        const auto start = std::chrono::steady_clock::now();
        tones.Beep(2000, durationMs);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(durationMs));
    }
}

}
