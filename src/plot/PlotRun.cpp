/*
 * Gives each sample, in order, the start stored on the row before it as its trial start, leaving
 * the first sample's unknown and the last row's stored start unused.
 */
#include "plot/PlotRun.h"

namespace chromamatch {

std::vector<std::optional<UvChromaticity>> StartsFromPreviousRows(std::span<const Sample> samples)
{
    std::vector<std::optional<UvChromaticity>> starts;
    starts.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        starts.push_back(i == 0
                ? std::nullopt
                : std::optional<UvChromaticity>({samples[i - 1].nextStartU, samples[i - 1].nextStartV}));
    return starts;
}

}  // namespace chromamatch
