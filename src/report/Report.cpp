#include "report/Report.h"

#include "report/FormatGeneral.h"
#include "report/FormatTimestamp.h"
#include "report/NumberFormat.h"
#include "report/PopulationStatistics.h"

#include <algorithm>

namespace {

// The table holds 1001 samples; a count beyond it must not read past it.
int RecordedSamples(const ExperimentState& state)
{
    return std::clamp(state.sampleCount, 0, SampleCapacity);
}

const char* const SampleHeader = "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.";
const char* const SummaryHeader = "Pres. uw' vw' avg-u' avg-v' sd-u' sd-v' ";
constexpr std::size_t RuleLength = 91;

std::string SampleRow(int number, const Sample& s, const RegionalSettings& regional)
{
    std::string row = FormatInteger(number) + ".";
    for (double value : {s.startU, s.startV, s.chosenU, s.chosenV, s.whiteU, s.whiteV, s.radius}) {
        row += ' ';
        row += FormatGeneral(value, regional);
    }
    row += ' ';
    row += FormatInteger(s.preset);
    return row;
}

std::string SummaryRow(int preset, const PresetSlot& slot, const PresetStatistics& statistics,
                       const RegionalSettings& regional)
{
    std::string row = FormatInteger(preset);
    for (double value : {slot.whiteU, slot.whiteV, statistics.meanU, statistics.meanV, statistics.sdU,
                         statistics.sdV}) {
        row += ' ';
        row += FormatGeneral(value, regional);
    }
    return row;
}

}  // namespace

PresetStatistics ComputePresetStatistics(const ExperimentState& state, int preset)
{
    std::vector<double> chosenU;
    std::vector<double> chosenV;
    for (int i = 1; i <= RecordedSamples(state); ++i) {
        const Sample& s = state.samples[i];
        if (s.preset != preset)
            continue;
        chosenU.push_back(s.chosenU);
        chosenV.push_back(s.chosenV);
    }
    const MeanAndDeviation u = PopulationStatistics(chosenU);
    const MeanAndDeviation v = PopulationStatistics(chosenV);
    return {static_cast<int>(chosenU.size()), u.mean, v.mean, u.sd, v.sd};
}

std::vector<std::string> BuildReport(const ExperimentState& state, const LocalDateTime& now,
                                     const RegionalSettings& regional)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(RecordedSamples(state)) + 36);
    lines.push_back(FormatTimestamp(now, regional));
    lines.emplace_back(SampleHeader);
    for (int i = 1; i <= RecordedSamples(state); ++i)
        lines.push_back(SampleRow(i, state.samples[i], regional));
    lines.emplace_back(RuleLength, '-');
    lines.emplace_back(SummaryHeader);
    for (int n = 1; n <= PresetCount; ++n)
        lines.push_back(SummaryRow(n, state.preset(n), ComputePresetStatistics(state, n), regional));
    return lines;
}
