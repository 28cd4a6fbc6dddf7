#include "chromaticity/Random.h"

namespace chromamatch {

std::uint64_t SplitMix64::Next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::uint32_t SplitMix64::Below(std::uint32_t bound)
{
    // The high half of x * bound is uniform once the low halves below
    // 2^32 mod bound, the surplus that would bias it, are rejected.
    auto draw = [&] { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(Next() >> 32)) * bound; };
    std::uint64_t product = draw();
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t surplus = (0u - bound) % bound;
        while (low < surplus) {
            product = draw();
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace chromamatch
