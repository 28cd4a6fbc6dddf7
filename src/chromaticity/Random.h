#pragma once

#include <cstdint>

namespace chromamatch {

// SplitMix64 (Steele, Lea and Flood, 2014): a 64-bit counter advanced by the
// golden-ratio increment, each output mixed by two xor-shift-multiply rounds.
// Equal seeds give equal sequences; the outputs pass BigCrush.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next();

    // Uniform over 0 .. bound - 1 for bound >= 1, free of modulo bias
    // (Lemire's multiply-and-reject method on the upper 32 bits).
    std::uint32_t Below(std::uint32_t bound);

private:
    std::uint64_t state_;
};

}  // namespace chromamatch
