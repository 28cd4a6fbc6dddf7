#pragma once

#include <algorithm>
#include <array>
#include <span>

namespace chromamatch {

// One recorded match. The start point is the one drawn at the same click,
// that is, where the following trial begins.
struct Sample {
    double startU;
    double startV;
    double chosenU;
    double chosenV;
    double whiteU;
    double whiteV;
    double radius;
    int preset;
};

// Capacity of the sample table.
inline constexpr int SampleCapacity = 1001;

// Samples numbered 1 to 1001; entry n is the n-th recorded sample and entries
// above the count stay all zero (preset 0, which belongs to no slot).
class SampleTable {
public:
    Sample& operator[](int number) { return entries_[number - 1]; }
    const Sample& operator[](int number) const { return entries_[number - 1]; }

    // Samples 1 to count, in recording order. A count beyond the table gives
    // the whole table rather than reading past it.
    std::span<const Sample> Recorded(int count) const
    {
        return std::span<const Sample>(entries_).first(static_cast<std::size_t>(std::clamp(count, 0, SampleCapacity)));
    }

private:
    std::array<Sample, SampleCapacity> entries_{};
};

}  // namespace chromamatch
