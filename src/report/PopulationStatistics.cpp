#include "report/PopulationStatistics.h"

#include <cmath>
#include <vector>

MeanAndDeviation PopulationStatistics(std::span<const double> values)
{
    if (values.empty())
        return {0, 0};
    // Each sum, quotient and square is formed in the 80-bit extended format
    // and rounded to a double where it is stored (the running sums too), as
    // the report's 15 digits show the last bits of these values.
    using Extended = long double;
    const auto count = static_cast<Extended>(values.size());
    double sum = 0;
    for (double value : values)
        sum = static_cast<double>(Extended(sum) + value);
    const double mean = static_cast<double>(Extended(sum) / count);

    double squares = 0;
    for (double value : values) {
        const Extended deviation = Extended(value) - mean;
        squares = static_cast<double>(squares + deviation * deviation);
    }
    return {mean, static_cast<double>(std::sqrt(Extended(squares) / count))};
}

ChosenStatistics StatisticsOfChosen(std::span<const Sample> samples)
{
    std::vector<double> chosenU;
    std::vector<double> chosenV;
    chosenU.reserve(samples.size());
    chosenV.reserve(samples.size());
    for (const Sample& s : samples) {
        chosenU.push_back(s.chosenU);
        chosenV.push_back(s.chosenV);
    }
    const MeanAndDeviation u = PopulationStatistics(chosenU);
    const MeanAndDeviation v = PopulationStatistics(chosenV);
    return {static_cast<int>(samples.size()), u.mean, v.mean, u.sd, v.sd};
}
