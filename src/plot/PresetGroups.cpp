#include "plot/PresetGroups.h"

#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace chromamatch {

namespace {

// Groups keyed by (series, preset), filled sample by sample.
class GroupBuilder {
public:
    void Add(std::size_t series, const Sample& sample, const std::optional<UvChromaticity>& start)
    {
        const Key key{series, sample.preset};
        PresetGroup& group = groups_.try_emplace(key, PresetGroup{sample.preset, {}, {}, {}, {}, series}).first->second;
        group.samples.push_back(sample);
        if (start)
            group.starts.push_back({*start, {sample.chosenU, sample.chosenV}});
        // The whites each group has, looked up in logarithmic time: a report
        // may hold a new white in every row. Exact comparison: whites are
        // stepped by 0.01 from fixed values and written with 15 digits, so
        // one white reads back identically.
        if (seen_[key].emplace(sample.whiteU, sample.whiteV, sample.radius).second)
            group.whites.push_back({sample.whiteU, sample.whiteV, sample.radius});
    }

    std::vector<PresetGroup> Finish()
    {
        std::vector<PresetGroup> groups;
        for (auto& [key, group] : groups_) {
            std::vector<UvChromaticity> points;
            points.reserve(group.samples.size());
            for (const Sample& s : group.samples)
                points.push_back({s.chosenU, s.chosenV});
            group.chosen = ComputeStatistics(points);
            groups.push_back(std::move(group));
        }
        return groups;
    }

private:
    using Key = std::pair<std::size_t, int>;
    std::map<Key, PresetGroup> groups_;
    std::map<Key, std::set<std::tuple<double, double, double>>> seen_;
};

}  // namespace

std::vector<PresetGroup> GroupByPreset(std::span<const Sample> samples)
{
    const std::vector<std::optional<UvChromaticity>> starts = StartsFromPreviousRows(samples);
    GroupBuilder builder;
    for (std::size_t i = 0; i < samples.size(); ++i)
        builder.Add(0, samples[i], starts[i]);
    std::vector<PresetGroup> groups = builder.Finish();
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i].series = i;
    return groups;
}

GroupedRuns GroupRuns(std::span<const PlotRun> runs, ColourBy by)
{
    GroupedRuns result{by, {}, {}, {}};
    std::set<int> presets;
    std::map<std::string, std::size_t> observers;
    GroupBuilder builder;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const PlotRun& run = runs[r];
        std::size_t series = 0;
        if (by == ColourBy::Run) {
            series = result.series.size();
            result.series.push_back({run.name, 0});
        } else if (by == ColourBy::Observer) {
            // Keyed apart from every label: two unlabelled runs never pool.
            const std::string key = run.observer.empty() ? std::string(1, '\0') + std::to_string(r) : run.observer;
            const auto [at, added] = observers.try_emplace(key, result.series.size());
            if (added)
                result.series.push_back({run.observer.empty() ? run.name : run.observer, 0});
            series = at->second;
        }
        if (by != ColourBy::Preset)
            result.series[series].samples += run.samples.size();
        for (std::size_t i = 0; i < run.samples.size(); ++i) {
            presets.insert(run.samples[i].preset);
            builder.Add(series, run.samples[i], i < run.trialStarts.size() ? run.trialStarts[i] : std::nullopt);
        }
    }
    result.groups = builder.Finish();
    result.presets.assign(presets.begin(), presets.end());
    if (by == ColourBy::Preset)
        for (std::size_t i = 0; i < result.groups.size(); ++i) {
            result.groups[i].series = i;
            result.series.push_back(
                {"preset " + std::to_string(result.groups[i].preset), result.groups[i].samples.size()});
        }
    return result;
}

}  // namespace chromamatch
