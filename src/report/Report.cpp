#include "report/Report.h"

#include "report/FormatGeneral.h"
#include "report/FormatTimestamp.h"
#include "report/NumberFormat.h"
#include "report/PopulationStatistics.h"
#include "report/ReportLayout.h"

#include <algorithm>
#include <iterator>

namespace chromamatch {

namespace {

using ReportLayout::RuleLength;
using ReportLayout::SampleHeader;
using ReportLayout::SummaryHeader;

std::string SampleRow(int number, const Sample& s, const RegionalSettings& regional)
{
    std::string row = FormatInteger(number) + ".";
    for (double value : {s.nextStartU, s.nextStartV, s.chosenU, s.chosenV, s.whiteU, s.whiteV, s.radius}) {
        row += ' ';
        row += FormatGeneral(value, regional);
    }
    row += ' ';
    row += FormatInteger(s.preset);
    return row;
}

std::string SummaryRow(
    int preset, const PresetSlot& slot, const PresetStatistics& statistics, const RegionalSettings& regional)
{
    std::string row = FormatInteger(preset);
    for (double value :
        {slot.whiteU, slot.whiteV, statistics.meanU, statistics.meanV, statistics.sdU, statistics.sdV}) {
        row += ' ';
        row += FormatGeneral(value, regional);
    }
    return row;
}

}  // namespace

PresetStatistics ComputePresetStatistics(std::span<const Sample> samples, int preset)
{
    std::vector<Sample> ofPreset;
    std::copy_if(samples.begin(), samples.end(), std::back_inserter(ofPreset),
        [preset](const Sample& s) { return s.preset == preset; });
    return StatisticsOfChosen(ofPreset);
}

std::vector<std::string> BuildReport(std::span<const Sample> samples, const PresetSlots& presets,
    const LocalDateTime& now, const RegionalSettings& regional)
{
    std::vector<std::string> lines;
    lines.reserve(samples.size() + 36);
    lines.push_back(FormatTimestamp(now, regional));
    lines.emplace_back(SampleHeader);
    int number = 0;
    for (const Sample& s : samples)
        lines.push_back(SampleRow(++number, s, regional));
    lines.emplace_back(RuleLength, '-');
    lines.emplace_back(SummaryHeader);
    for (int n = 1; n <= PresetCount; ++n)
        lines.push_back(SummaryRow(n, presets[n - 1], ComputePresetStatistics(samples, n), regional));
    return lines;
}

std::string ReportText(const std::vector<std::string>& lines)
{
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace chromamatch
