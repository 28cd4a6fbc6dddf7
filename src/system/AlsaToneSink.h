#pragma once

#include "experiment/ToneSink.h"

#include <string>

typedef struct _snd_pcm snd_pcm_t;

namespace chromamatch {

// Tones on an ALSA playback device: 48 kHz, signed 16-bit mono sine waves with
// a short raised-cosine fade at both ends, so they start and stop without a
// click. Beep returns when the tone has been played, and never before its
// duration has passed whatever the device does with the samples. Without a
// usable device every tone is a silent wait of the same length; that is said
// once, on standard error, when the sink is made.
class AlsaToneSink : public ToneSink {
public:
    explicit AlsaToneSink(const std::string& deviceName = "default");
    ~AlsaToneSink() override;
    AlsaToneSink(const AlsaToneSink&) = delete;
    AlsaToneSink& operator=(const AlsaToneSink&) = delete;

    void Beep(int frequencyHz, int durationMs) override;

    bool HasDevice() const { return pcm_ != nullptr; }

private:
    void Play(int frequencyHz, int durationMs);

    snd_pcm_t* pcm_ = nullptr;
};

}  // namespace chromamatch
