#include "experiment/JournalReplay.h"

#include <variant>

namespace chromamatch {

std::unique_ptr<ExperimentState> ReplayJournal(const std::vector<JournalRow>& rows)
{
    auto state = std::make_unique<ExperimentState>();
    for (const JournalRow& row : rows) {
        if (const auto* sample = std::get_if<JournalSample>(&row.event))
            state->AppendSample(sample->sample);
        else {
            const auto& store = std::get<JournalPresetStore>(row.event);
            state->Preset(store.slot) = store.white;
        }
    }
    return state;
}

}  // namespace chromamatch
