#include "console/DisplayLossReport.h"

#include "experiment/ClosingReport.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace chromamatch {

namespace {

DisplayLossReport* armed = nullptr;

// Registered once; later instances only arm it again. Taking the pointer
// first makes it run once, even if the report itself ended up in exit().
void WriteArmedReport()
{
    if (DisplayLossReport* const report = std::exchange(armed, nullptr))
        report->WriteAtExit();
}

}  // namespace

DisplayLossReport::DisplayLossReport(std::function<void()> writeReport, std::function<void()> afterFailure)
    : writeReport_(std::move(writeReport)), afterFailure_(std::move(afterFailure))
{
    static const bool registered = std::atexit(WriteArmedReport) == 0;
    if (!registered)
        throw std::runtime_error("Cannot register the report for a lost display connection");
    armed = this;
}

DisplayLossReport::~DisplayLossReport()
{
    if (armed == this)
        armed = nullptr;
}

void DisplayLossReport::WriteAtExit()
{
    std::cerr << "chromamatch: the connection to the display was lost; the program ends with status 1.\n";
    try {
        writeReport_();
        std::cerr << "chromamatch: the closing report \"" << ClosingReportFile
                  << "\" was written with every sample of this run.\n";
        return;
    } catch (const std::exception& error) {
        std::cerr << "chromamatch: ended without writing \"" << ClosingReportFile << "\": " << error.what() << '\n';
    } catch (...) {
        std::cerr << "chromamatch: ended without writing \"" << ClosingReportFile << "\".\n";
    }
    afterFailure_();
}

}  // namespace chromamatch
