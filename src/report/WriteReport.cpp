#include "report/WriteReport.h"

#include "report/Report.h"
#include "report/SaveLines.h"

void WriteReport(const std::string& fileName, const ExperimentState& state, LocalClock& clock,
                 const RegionalSettings& regional)
{
    SaveLines(fileName, BuildReport(state, clock.LocalNow(), regional));
}
