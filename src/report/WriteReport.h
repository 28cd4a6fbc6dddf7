#pragma once

#include "record/PresetSlots.h"
#include "record/Sample.h"
#include "report/LocalDateTime.h"
#include "report/RegionalSettings.h"

#include <span>
#include <string>

namespace chromamatch {

// Builds the report of the samples and slots with the time stamp of now and
// replaces the named file with it (SaveLines). Throws IoError.
void WriteReport(const std::string& fileName, std::span<const Sample> samples, const PresetSlots& presets,
    const LocalDateTime& now, const RegionalSettings& regional);

}  // namespace chromamatch
