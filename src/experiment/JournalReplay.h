#pragma once

#include "experiment/ExperimentState.h"
#include "report/JournalRow.h"

#include <memory>
#include <vector>

namespace chromamatch {

// The record as the run held it after the journal's last row: the record
// of start-up with the samples in their order and every preset store
// replayed onto its slot.
std::unique_ptr<ExperimentState> ReplayJournal(const std::vector<JournalRow>& rows);

}  // namespace chromamatch
