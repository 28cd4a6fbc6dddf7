#include "plot/PresetGroups.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace chromamatch {

namespace {

// Groups keyed by (panel, series, preset), filled sample by sample.
class GroupBuilder {
public:
    void Add(std::size_t panel, std::size_t series, std::size_t run, const Sample& sample,
        const std::optional<UvChromaticity>& start)
    {
        const Key key{panel, series, sample.preset};
        auto [at, added] = groups_.try_emplace(key);
        Entry& entry = at->second;
        PresetGroup& group = entry.group;
        if (added) {
            group.preset = sample.preset;
            group.series = series;
            group.panel = panel;
        }
        group.samples.push_back(sample);
        if (group.runs.empty() || group.runs.back() != run)
            group.runs.push_back(run);
        if (start)
            group.starts.push_back({*start, {sample.chosenU, sample.chosenV}});
        // The whites each group has, looked up in logarithmic time: a report
        // may hold a new white in every row. Exact comparison: whites are
        // stepped by 0.01 from fixed values and written with 15 digits, so
        // one white reads back identically.
        if (entry.seen.emplace(sample.whiteU, sample.whiteV, sample.radius).second)
            group.whites.push_back({sample.whiteU, sample.whiteV, sample.radius});
    }

    std::vector<PresetGroup> Finish()
    {
        std::vector<PresetGroup> groups;
        groups.reserve(groups_.size());
        for (auto& [key, entry] : groups_) {
            PresetGroup& group = entry.group;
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
    using Key = std::tuple<std::size_t, std::size_t, int>;
    struct Entry {
        PresetGroup group{};
        std::set<std::tuple<double, double, double>> seen;
    };
    std::map<Key, Entry> groups_;
};

// Indices of runs told apart by observer: a label, or for a run without
// one a key of its own, so that two unlabelled runs never pool.
class ObserverIndex {
public:
    // The index of the run's observer, and whether it is new.
    std::pair<std::size_t, bool> Of(const PlotRun& run, std::size_t r)
    {
        const std::string key = run.observer.empty() ? std::string(1, '\0') + std::to_string(r) : run.observer;
        const auto [at, added] = index_.try_emplace(key, index_.size());
        return {at->second, added};
    }

private:
    std::map<std::string, std::size_t> index_;
};

std::string ObserverLabel(const PlotRun& run) { return run.observer.empty() ? run.name : run.observer; }

}  // namespace

std::vector<PresetGroup> GroupByPreset(std::span<const Sample> samples)
{
    const std::vector<std::optional<UvChromaticity>> starts = StartsFromPreviousRows(samples);
    GroupBuilder builder;
    for (std::size_t i = 0; i < samples.size(); ++i)
        builder.Add(0, 0, 0, samples[i], starts[i]);
    std::vector<PresetGroup> groups = builder.Finish();
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i].series = i;
    return groups;
}

GroupedRuns GroupRuns(std::span<const PlotRun> runs, ColourBy by, std::optional<ColourBy> facet)
{
    GroupedRuns result{by, {}, {}, {}, {}};
    std::set<int> presetSet;
    for (const PlotRun& run : runs)
        for (const Sample& s : run.samples)
            presetSet.insert(s.preset);
    result.presets.assign(presetSet.begin(), presetSet.end());
    const auto presetIndex = [&](int preset) {
        return static_cast<std::size_t>(
            std::lower_bound(result.presets.begin(), result.presets.end(), preset) - result.presets.begin());
    };

    ObserverIndex seriesObservers, panelObservers;
    std::vector<std::string> panelLabels;
    GroupBuilder builder;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const PlotRun& run = runs[r];
        std::size_t series = 0;
        if (by == ColourBy::Run) {
            series = result.series.size();
            result.series.push_back({run.name, 0, run.observer, run.session});
        } else if (by == ColourBy::Observer) {
            const auto [index, added] = seriesObservers.Of(run, r);
            if (added)
                result.series.push_back({ObserverLabel(run), 0, run.observer, {}});
            series = index;
        }
        if (by != ColourBy::Preset)
            result.series[series].samples += run.samples.size();
        std::size_t runPanel = 0;
        if (facet == ColourBy::Run) {
            runPanel = r;
            panelLabels.push_back(run.name);
        } else if (facet == ColourBy::Observer) {
            const auto [index, added] = panelObservers.Of(run, r);
            if (added)
                panelLabels.push_back(ObserverLabel(run));
            runPanel = index;
        }
        for (std::size_t i = 0; i < run.samples.size(); ++i) {
            const Sample& s = run.samples[i];
            const std::size_t panel = facet == ColourBy::Preset ? presetIndex(s.preset) : runPanel;
            const std::size_t sampleSeries = by == ColourBy::Preset ? presetIndex(s.preset) : series;
            builder.Add(panel, sampleSeries, r, s, i < run.trialStarts.size() ? run.trialStarts[i] : std::nullopt);
        }
    }
    result.groups = builder.Finish();
    if (by == ColourBy::Preset)
        for (const int preset : result.presets)
            result.series.push_back({"preset " + std::to_string(preset), 0, {}, {}});
    if (by == ColourBy::Preset)
        for (const PresetGroup& g : result.groups)
            result.series[g.series].samples += g.samples.size();
    if (facet == ColourBy::Preset)
        for (const int preset : result.presets)
            panelLabels.push_back("preset " + std::to_string(preset));
    result.panels = facet ? std::move(panelLabels) : std::vector<std::string>{std::string()};
    return result;
}

}  // namespace chromamatch
