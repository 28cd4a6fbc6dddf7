#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

namespace chromamatch {

// One recorded match. The start point kept with it is the one drawn at the
// same click, where the following trial begins (the report's u'0 v'0).
struct Sample {
    double nextStartU;
    double nextStartV;
    double chosenU;
    double chosenV;
    double whiteU;
    double whiteV;
    double radius;
    int preset;
};

// Capacity of the sample table.
inline constexpr int SampleCapacity = 1001;

// The recorded samples, numbered from 1 in recording order, at most
// SampleCapacity of them. A recorded sample is never changed or removed.
class SampleTable {
public:
    int Count() const { return count_; }
    bool Full() const { return count_ == SampleCapacity; }

    // Records the sample under the next number and returns that number. A
    // full table refuses and stays as it was: the operation that appends
    // tells the operator first, so reaching this refusal is a defect.
    int Append(const Sample& sample)
    {
        if (Full())
            throw std::length_error("the sample table is full (" + std::to_string(SampleCapacity) + " samples)");
        entries_[static_cast<std::size_t>(count_)] = sample;
        return ++count_;
    }

    // Sample number 1 to Count(); any other number is a defect.
    const Sample& At(int number) const
    {
        if (number < 1 || number > count_)
            throw std::out_of_range("sample " + std::to_string(number) + " of " + std::to_string(count_) + " recorded");
        return entries_[static_cast<std::size_t>(number - 1)];
    }

    // Samples 1 to Count(), in recording order.
    std::span<const Sample> Recorded() const
    {
        return std::span<const Sample>(entries_).first(static_cast<std::size_t>(count_));
    }

private:
    std::array<Sample, SampleCapacity> entries_{};
    int count_ = 0;
};

}  // namespace chromamatch
