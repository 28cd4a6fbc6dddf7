#pragma once

#include "record/Sample.h"

#include <cmath>
#include <functional>
#include <span>

namespace chromamatch {

// Mean and population standard deviation (divided by the count, not the
// count less one) of a run of values.
struct MeanAndDeviation {
    double mean;
    double sd;
};

// Two passes over the values in their order: the mean first, then the squared
// deviations about it. Both zero for no values. The one rule for every mean
// and SD the program shows: the labels, the report's summary rows, the plot.
// `value` picks the value out of each item: a member pointer such as
// &Sample::chosenU, or a function.
template <class Items, class Value> MeanAndDeviation PopulationStatisticsOf(const Items& items, Value value)
{
    if (std::empty(items))
        return {0, 0};
    // Each sum, quotient and square is formed in the 80-bit extended format
    // and rounded to a double where it is stored (the running sums too), as
    // the report's 15 digits show the last bits of these values.
    using Extended = long double;
    const auto count = static_cast<Extended>(std::size(items));
    double sum = 0;
    for (const auto& item : items)
        sum = static_cast<double>(Extended(sum) + std::invoke(value, item));
    const double mean = static_cast<double>(Extended(sum) / count);

    double squares = 0;
    for (const auto& item : items) {
        const Extended deviation = Extended(std::invoke(value, item)) - mean;
        squares = static_cast<double>(squares + deviation * deviation);
    }
    return {mean, static_cast<double>(std::sqrt(Extended(squares) / count))};
}

MeanAndDeviation PopulationStatistics(std::span<const double> values);

// Count, mean and population SD of chosenU and chosenV of the samples, each
// coordinate by PopulationStatisticsOf; all zero without samples.
struct ChosenStatistics {
    int count;
    double meanU;
    double meanV;
    double sdU;
    double sdV;
};

ChosenStatistics StatisticsOfChosen(std::span<const Sample> samples);

}  // namespace chromamatch
