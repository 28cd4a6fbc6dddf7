#include "report/PopulationStatistics.h"

namespace chromamatch {

MeanAndDeviation PopulationStatistics(std::span<const double> values)
{
    return PopulationStatisticsOf(values, std::identity{});
}

ChosenStatistics StatisticsOfChosen(std::span<const Sample> samples)
{
    const MeanAndDeviation u = PopulationStatisticsOf(samples, &Sample::chosenU);
    const MeanAndDeviation v = PopulationStatisticsOf(samples, &Sample::chosenV);
    return {static_cast<int>(samples.size()), u.mean, v.mean, u.sd, v.sd};
}

}  // namespace chromamatch
