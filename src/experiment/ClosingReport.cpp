#include "experiment/ClosingReport.h"

#include "experiment/RecordReport.h"

namespace chromamatch {

void WriteClosingReport(const ExperimentState& state, const World& world)
{
    WriteRecordReport(state, world, ClosingReportFile);
}

}  // namespace chromamatch
