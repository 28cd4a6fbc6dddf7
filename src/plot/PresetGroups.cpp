#include "plot/PresetGroups.h"

#include <map>
#include <set>
#include <tuple>

namespace chromamatch {

std::vector<PresetGroup> GroupByPreset(std::span<const Sample> samples)
{
    std::map<int, PresetGroup> byPreset;
    // The whites each group has, looked up in logarithmic time: a report
    // may hold a new white in every row. Exact comparison: whites are
    // stepped by 0.01 from fixed values and written with 15 digits, so one
    // white reads back identically.
    std::map<int, std::set<std::tuple<double, double, double>>> seen;
    for (const Sample& sample : samples) {
        PresetGroup& group = byPreset.try_emplace(sample.preset, PresetGroup{sample.preset, {}, {}, {}}).first->second;
        group.samples.push_back(sample);
        if (seen[sample.preset].emplace(sample.whiteU, sample.whiteV, sample.radius).second)
            group.whites.push_back({sample.whiteU, sample.whiteV, sample.radius});
    }
    std::vector<PresetGroup> groups;
    for (auto& [preset, group] : byPreset) {
        std::vector<UvChromaticity> points;
        points.reserve(group.samples.size());
        for (const Sample& s : group.samples)
            points.push_back({s.chosenU, s.chosenV});
        group.chosen = ComputeStatistics(points);
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace chromamatch
