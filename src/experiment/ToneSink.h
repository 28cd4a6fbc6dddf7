#pragma once

namespace chromamatch {

// Sounds a tone and returns only when it has ended.
class ToneSink {
public:
    virtual ~ToneSink() = default;
    virtual void Beep(int frequencyHz, int durationMs) = 0;
};

}  // namespace chromamatch
