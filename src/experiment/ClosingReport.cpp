#include "experiment/ClosingReport.h"

void WriteClosingReport(const World& world)
{
    world.reports.WriteReport(ClosingReportFile);
}
