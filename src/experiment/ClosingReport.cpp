#include "experiment/ClosingReport.h"

namespace chromamatch {

void WriteClosingReport(const World& world) { world.reports.WriteReport(ClosingReportFile); }

}  // namespace chromamatch
