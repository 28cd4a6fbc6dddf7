#pragma once

#include "chromaticity/Plane.h"
#include "record/Sample.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace chromamatch {

// Where a run's trial starts come from.
enum class StartSource {
    // The journal's trial-start columns: each sample's own trial start.
    TrialColumns,
    // A report (or a journal without those columns) stores with each sample
    // the start drawn at its click, where the next trial began: a sample's
    // own start is the previous row's, and the first sample's is unknown.
    PreviousRow,
};

// One run as the plot draws it: a report or a journal of one session.
struct PlotRun {
    std::string name;  // the observer and session labels where recorded, else the file name
    std::string observer;  // empty when not recorded
    std::string session;  // empty when not recorded
    std::string timestamp;  // the report's first line, or the journal's run start in UTC
    std::vector<Sample> samples;  // in recording order
    std::vector<std::optional<UvChromaticity>> trialStarts;  // one per sample, where its trial began
    StartSource startSource = StartSource::PreviousRow;
    bool fromJournal = false;  // a journal rather than a report
    std::string source;  // its folder and file name ("obs1/data.txt"), which tell reports apart
    // What the run's record says the monitor was, where there is a record.
    std::string profilePath;  // the stimulus profile's path; empty when not recorded
    std::string profileSha256;  // its SHA-256 in lower-case hex; empty when not recorded
    std::optional<double> whiteLuminance;  // the monitor's white, cd/m2
};

// The report's rule: sample n's trial began at sample n - 1's stored start
// point; the first's is unknown.
std::vector<std::optional<UvChromaticity>> StartsFromPreviousRows(std::span<const Sample> samples);

}  // namespace chromamatch
