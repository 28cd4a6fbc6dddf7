#pragma once

#include "record/PresetSlots.h"
#include "record/Sample.h"
#include "report/LocalDateTime.h"
#include "report/PopulationStatistics.h"
#include "report/RegionalSettings.h"

#include <span>
#include <string>
#include <vector>

namespace chromamatch {

// Count, mean and population standard deviation of chosenU and chosenV over
// the recorded samples of one preset number; all zero when it has none.
using PresetStatistics = ChosenStatistics;

PresetStatistics ComputePresetStatistics(std::span<const Sample> samples, int preset);

// The report's lines without their CR LF ends: time stamp, header, one row per
// sample in recording order, the rule, the summary header and one summary row
// per preset slot.
std::vector<std::string> BuildReport(std::span<const Sample> samples, const PresetSlots& presets,
    const LocalDateTime& now, const RegionalSettings& regional);

// The lines as a report file holds them: each, the last too, ended by CR LF.
std::string ReportText(const std::vector<std::string>& lines);

}  // namespace chromamatch
