#include "system/AlsaToneSink.h"

#include "fakes/StderrCapture.h"
#include "fakes/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace chromamatch {

namespace {

using Clock = std::chrono::steady_clock;

// A tone holds its handler for its whole duration even without a device, as
// the cues pace the operator's input; the missing device is said once, when
// the sink is made, and the tones themselves say nothing.
TEST(AlsaToneSinkTest, WithoutADeviceEachToneIsASilentWaitOfItsFullDurationAfterOneWarning)
{
    StderrCapture captured;
    AlsaToneSink tones("chromamatch_no_such_device");
    EXPECT_FALSE(tones.HasDevice());
    for (int durationMs : {10, 50}) {
        const auto start = Clock::now();
        tones.Beep(2000, durationMs);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(durationMs));
    }
    const std::string said = captured.Text();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("chromamatch_no_such_device"), std::string::npos) << said;
}

// What a WAV file holds: its sample rate and its 16-bit mono samples.
struct Recording {
    int rate = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t Little(const std::vector<char>& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

Recording ReadWav(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Recording recording;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a WAV file: " + path.string());
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (Little(bytes, body + 2, 2) != 1 || Little(bytes, body + 14, 2) != 16)
                throw std::runtime_error("not 16-bit mono");
            recording.rate = static_cast<int>(Little(bytes, body + 4, 4));
        } else if (id == "data") {
            // The size field may still be a placeholder: the samples run to the end.
            for (std::size_t i = body; i + 1 < bytes.size(); i += 2)
                recording.samples.push_back(static_cast<std::int16_t>(Little(bytes, i, 2)));
            break;
        }
        at = body + size + (size % 2);
    }
    return recording;
}

int PeakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

// ALSA's file plugin records what is played into a WAV file over the null
// device, which takes every sample at once: so this is also a device that
// swallows its samples without taking the time to play them.
TEST(AlsaToneSinkTest, ATonePlaysItsPitchForItsDurationRisingAndFallingWithoutAClickAndHoldsTheCaller)
{
    const struct {
        int frequencyHz;
        int durationMs;
    } tones[] = {
        {2121, 10},  // the out-of-gamut cue's second tone, which ends mid-cycle
        {1500, 50},
        {2248, 200},
    };
    ScopedWorkingDirectory directory;
    for (const auto& tone : tones) {
        SCOPED_TRACE(std::to_string(tone.frequencyHz) + " Hz, " + std::to_string(tone.durationMs) + " ms");
        const std::filesystem::path file = directory.Path() / ("tone" + std::to_string(tone.frequencyHz) + ".wav");
        Clock::duration took{};
        {
            AlsaToneSink sink("file:FILE=" + file.string() + ",FORMAT=wav");
            ASSERT_TRUE(sink.HasDevice());
            const auto start = Clock::now();
            sink.Beep(tone.frequencyHz, tone.durationMs);
            took = Clock::now() - start;
        }
        EXPECT_GE(took, std::chrono::milliseconds(tone.durationMs));

        const Recording recording = ReadWav(file);
        ASSERT_GT(recording.rate, 0);
        const std::vector<std::int16_t>& s = recording.samples;
        const double expectedCount = recording.rate * tone.durationMs / 1000.0;
        EXPECT_NEAR(static_cast<double>(s.size()), expectedCount, 1.0);
        ASSERT_GT(s.size(), 100u);

        // Pitch: two sign changes a cycle.
        int signChanges = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            if ((s[i - 1] < 0) != (s[i] < 0))
                ++signChanges;
        EXPECT_NEAR(signChanges, 2.0 * tone.frequencyHz * tone.durationMs / 1000.0, 3.0);

        // No click: the tone starts and ends at silence and takes more than a
        // cycle to reach its level, instead of jumping to it.
        const int peak = PeakOf(s, 0, s.size());
        ASSERT_GT(peak, 1000);
        const std::size_t halfMs = static_cast<std::size_t>(recording.rate) / 2000;
        EXPECT_LE(std::abs(s.front()), peak / 50);
        EXPECT_LE(std::abs(s.back()), peak / 50);
        EXPECT_LT(PeakOf(s, 0, halfMs), peak / 2);
        EXPECT_LT(PeakOf(s, s.size() - halfMs, s.size()), peak / 2);
    }
}

}  // namespace

}  // namespace chromamatch
