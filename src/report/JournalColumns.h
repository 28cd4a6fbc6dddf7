#pragma once

#include <array>
#include <string_view>

namespace chromamatch {

// The layouts a journal may have.
enum class JournalLayout {
    // Of the versions before the trial start and the kind were kept: 16
    // columns up to in_monitor, a store's sample number and flags empty.
    Original,
    // Adds trial_start_u, trial_start_v and kind: 19 columns.
    TrialStarts,
    // Adds start_reached; the layout written.
    Current,
};

// The header line of a layout, without its line end.
std::string_view JournalHeader(JournalLayout layout = JournalLayout::Current);

// The columns, for the journal's writer and reader.
namespace JournalColumns {

// One list of the columns, so the header, the writer and the reader agree:
// the header is the names joined by commas.
enum Column {
    RunStart,
    Number,
    Time,
    StartU,
    StartV,
    ChosenU,
    ChosenV,
    X,
    Y,
    WhiteU,
    WhiteV,
    Radius,
    Preset,
    InGamut,
    InCircle,
    InMonitor,
    TrialStartU,
    TrialStartV,
    Kind,
    StartReached,
    ColumnCount
};
inline constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
    "run_start",
    "sample",
    "time_utc",
    "start_u",
    "start_v",
    "chosen_u",
    "chosen_v",
    "x",
    "y",
    "white_u",
    "white_v",
    "radius",
    "preset",
    "in_gamut",
    "in_circle",
    "in_monitor",
    "trial_start_u",
    "trial_start_v",
    "kind",
    "start_reached",
};

// The number of columns of a layout: each earlier layout is the first
// columns of the later ones.
int ColumnsOf(JournalLayout layout);

// The kind column's words.
inline constexpr std::string_view SampleKind = "sample";
inline constexpr std::string_view StoreKind = "store";

}  // namespace JournalColumns

}  // namespace chromamatch
