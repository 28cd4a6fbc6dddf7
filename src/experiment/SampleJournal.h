#pragma once

#include "record/ReferenceWhite.h"
#include "report/JournalRow.h"

namespace chromamatch {

// The run's journal on disk: every recorded sample and every preset store,
// kept the moment it is made, so that a crash or a power cut loses nothing
// the screen has counted. Never throws: a journal that cannot be written
// tells the operator itself, and the experiment goes on without it.
class SampleJournal {
public:
    virtual ~SampleJournal() = default;
    virtual void AppendSample(const JournalSample& sample) = 0;
    virtual void AppendPresetStore(const JournalPresetStore& store) = 0;
};

}  // namespace chromamatch
