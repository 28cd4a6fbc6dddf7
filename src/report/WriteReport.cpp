#include "report/WriteReport.h"

#include "report/Report.h"
#include "report/SaveLines.h"

namespace chromamatch {

void WriteReport(const std::string& fileName, std::span<const Sample> samples, const PresetSlots& presets,
    const LocalDateTime& now, const RegionalSettings& regional)
{
    SaveLines(fileName, BuildReport(samples, presets, now, regional));
}

}  // namespace chromamatch
