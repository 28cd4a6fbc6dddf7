#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/LocalClock.h"
#include "experiment/RegionalSource.h"
#include "experiment/ReportSink.h"

namespace chromamatch {

// Reports of the experiment record to files named relative to the current
// working directory, with the local time and the regional settings as they
// stand at each report.
class FileReportSink : public ReportSink {
public:
    FileReportSink(const ExperimentState& state, LocalClock& clock, RegionalSource& regional)
        : state_(state), clock_(clock), regional_(regional)
    {}

    void WriteReport(const std::string& fileName) override;

private:
    const ExperimentState& state_;
    LocalClock& clock_;
    RegionalSource& regional_;
};

}  // namespace chromamatch
