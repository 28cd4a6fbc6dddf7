#include "report/Report.h"

#include "report/FormatGeneral.h"
#include "report/FormatTimestamp.h"
#include "report/NumberFormat.h"
#include "report/ReportLayout.h"

#include <cmath>

namespace {

using ReportLayout::RuleLength;
using ReportLayout::SampleHeader;
using ReportLayout::SummaryHeader;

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

PresetStatistics ComputePresetStatistics(std::span<const Sample> samples, int preset)
{
    // Each sum, quotient and square is formed in the 80-bit extended format
    // and rounded to a double where it is stored, as the report's 15 digits
    // show the last bits of these values.
    using Extended = long double;
    PresetStatistics result{0, 0, 0, 0, 0};
    double sumU = 0;
    double sumV = 0;
    for (const Sample& s : samples) {
        if (s.preset != preset)
            continue;
        ++result.count;
        sumU = static_cast<double>(Extended(sumU) + s.chosenU);
        sumV = static_cast<double>(Extended(sumV) + s.chosenV);
    }
    if (result.count == 0)
        return result;

    result.meanU = static_cast<double>(Extended(sumU) / result.count);
    result.meanV = static_cast<double>(Extended(sumV) / result.count);
    double squaresU = 0;
    double squaresV = 0;
    for (const Sample& s : samples) {
        if (s.preset != preset)
            continue;
        const Extended du = Extended(s.chosenU) - result.meanU;
        const Extended dv = Extended(s.chosenV) - result.meanV;
        squaresU = static_cast<double>(squaresU + du * du);
        squaresV = static_cast<double>(squaresV + dv * dv);
    }
    result.sdU = static_cast<double>(std::sqrt(Extended(squaresU) / result.count));
    result.sdV = static_cast<double>(std::sqrt(Extended(squaresV) / result.count));
    return result;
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
