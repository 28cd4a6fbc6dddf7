#include "plot/PresetGroups.h"

#include <algorithm>
#include <map>

std::vector<PresetGroup> GroupByPreset(std::span<const Sample> samples)
{
    std::map<int, PresetGroup> byPreset;
    for (const Sample& sample : samples) {
        PresetGroup& group = byPreset.try_emplace(sample.preset, PresetGroup{sample.preset, {}, {}, {}}).first->second;
        group.samples.push_back(sample);
        const ReferenceWhite white{sample.whiteU, sample.whiteV, sample.radius};
        // Exact comparison: whites are stepped by 0.01 from fixed values and
        // written with 15 digits, so one white reads back identically.
        const bool seen = std::any_of(group.whites.begin(), group.whites.end(), [&](const ReferenceWhite& w) {
            return w.whiteU == white.whiteU && w.whiteV == white.whiteV && w.radius == white.radius;
        });
        if (!seen)
            group.whites.push_back(white);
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
