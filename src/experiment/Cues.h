#pragma once

#include "experiment/ToneSink.h"

#include <span>

namespace chromamatch {

// One tone of a cue: frequency in hertz, duration in milliseconds.
struct Tone {
    int frequencyHz;
    int durationMs;
};

// Every cue of the system. The tones of a cue play one after the other, each
// blocking until it has ended.
namespace Cue {
inline constexpr Tone Start[] = {{2000, 50}};
inline constexpr Tone OutOfGamut[] = {{1500, 10}, {2121, 10}};
inline constexpr Tone Sample[] = {{2000, 50}, {3000, 50}, {4000, 50}, {6000, 50}};
inline constexpr Tone Plus[] = {{1500, 50}};
inline constexpr Tone Minus[] = {{1000, 50}};
inline constexpr Tone Selection[] = {{3000, 50}};
inline constexpr Tone Store[] = {{1500, 100}, {1684, 100}, {2248, 200}};  // rising
inline constexpr Tone Load[] = {{1684, 100}, {1500, 100}, {1124, 200}};  // falling
}  // namespace Cue

inline void Sound(ToneSink& tones, std::span<const Tone> cue)
{
    for (const Tone& tone : cue)
        tones.Beep(tone.frequencyHz, tone.durationMs);
}

}  // namespace chromamatch
