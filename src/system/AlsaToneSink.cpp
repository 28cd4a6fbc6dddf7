#include "system/AlsaToneSink.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <thread>
#include <vector>

namespace chromamatch {

namespace {

constexpr unsigned SampleRate = 48000;
constexpr double Amplitude = 0.3 * 32767;
// Fade length: 2 ms, or a quarter of a very short tone.
constexpr double FadeSeconds = 0.002;
// Device buffer: long enough not to underrun between writes, short enough
// that draining the tail adds little to the tone.
constexpr unsigned LatencyMicroseconds = 30000;

std::vector<std::int16_t> ToneSamples(int frequencyHz, int durationMs)
{
    const std::size_t count = static_cast<std::size_t>(SampleRate) * static_cast<std::size_t>(durationMs) / 1000;
    const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(FadeSeconds * SampleRate), count / 4);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        const std::size_t fromEnd = count - 1 - i;
        const std::size_t edge = std::min(i, fromEnd);
        if (edge < fade)
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(edge) / static_cast<double>(fade));
        const double phase = 2.0 * std::numbers::pi * frequencyHz * static_cast<double>(i) / SampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(Amplitude * gain * std::sin(phase)));
    }
    return samples;
}

// ALSA's own diagnostics while probing the device; the one warning below
// says what matters to the operator.
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaToneSink::AlsaToneSink(const std::string& deviceName)
{
    snd_pcm_t* pcm = nullptr;
    snd_lib_error_set_handler(QuietAlsaError);
    int result = snd_pcm_open(&pcm, deviceName.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    if (result >= 0) {
        result = snd_pcm_set_params(
            pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1, LatencyMicroseconds);
        if (result < 0)
            snd_pcm_close(pcm);
    }
    snd_lib_error_set_handler(nullptr);
    if (result < 0) {
        std::cerr << "chromamatch: no audio output on ALSA device \"" << deviceName << "\" (" << snd_strerror(result)
                  << "); tones will be silent waits of the same length\n";
        return;
    }
    pcm_ = pcm;
}

AlsaToneSink::~AlsaToneSink()
{
    if (pcm_ != nullptr)
        snd_pcm_close(pcm_);
}

void AlsaToneSink::Beep(int frequencyHz, int durationMs)
{
    const auto start = std::chrono::steady_clock::now();
    if (pcm_ != nullptr && durationMs > 0 && frequencyHz > 0)
        Play(frequencyHz, durationMs);
    // A device that takes the samples without playing them, or none at all,
    // still holds the caller for the tone's length.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(durationMs));
}

void AlsaToneSink::Play(int frequencyHz, int durationMs)
{
    const std::vector<std::int16_t> samples = ToneSamples(frequencyHz, durationMs);
    snd_pcm_uframes_t done = 0;
    while (done < samples.size()) {
        const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples.data() + done, samples.size() - done);
        if (written < 0) {
            // An underrun or a suspend is recovered; anything else ends this tone.
            if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0)
                return;
            continue;
        }
        done += static_cast<snd_pcm_uframes_t>(written);
    }
    // Wait until the last sample has been played, then make the device ready
    // for the next tone.
    snd_pcm_drain(pcm_);
    snd_pcm_prepare(pcm_);
}

}  // namespace chromamatch
