#include "experiment/RecordReport.h"

#include "report/Report.h"

namespace chromamatch {

std::vector<std::string> RecordReport(
    const ExperimentState& state, const LocalDateTime& now, const RegionalSettings& regional)
{
    return BuildReport(state.Recorded(), state.Presets(), now, regional);
}

void WriteRecordReport(const ExperimentState& state, const World& world, const std::string& fileName)
{
    world.reports.Replace(fileName, RecordReport(state, world.localClock.LocalNow(), world.regional.Current()));
}

}  // namespace chromamatch
