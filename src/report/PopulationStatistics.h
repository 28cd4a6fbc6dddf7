#pragma once

#include "record/Sample.h"

#include <span>

// Mean and population standard deviation (divided by the count, not the
// count less one) of a run of values.
struct MeanAndDeviation {
    double mean;
    double sd;
};

// Two passes over the values in their order: the mean first, then the squared
// deviations about it. Both zero for no values. The one rule for every mean
// and SD the program shows: the labels, the report's summary rows, the plot.
MeanAndDeviation PopulationStatistics(std::span<const double> values);

// Count, mean and population SD of chosenU and chosenV of the samples, each
// coordinate by PopulationStatistics; all zero without samples.
struct ChosenStatistics {
    int count;
    double meanU;
    double meanV;
    double sdU;
    double sdV;
};

ChosenStatistics StatisticsOfChosen(std::span<const Sample> samples);
