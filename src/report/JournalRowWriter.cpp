#include "report/JournalRowWriter.h"

#include "report/JournalColumns.h"
#include "report/UtcTimeText.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace chromamatch {

namespace {

using namespace JournalColumns;

std::string Real(double value)
{
    // 17 significant digits identify every double; to_chars ignores the locale.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    return std::string(text, result.ptr);
}

std::string Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

std::string FormatJournalRow(const JournalRow& row)
{
    std::array<std::string, ColumnCount> fields;
    fields[RunStart] = FormatUtcTime(row.runStart);
    fields[Time] = FormatUtcTime(row.time);
    if (const auto* sample = std::get_if<JournalSample>(&row.event)) {
        const Sample& s = sample->sample;
        fields[Number] = std::to_string(sample->number);
        fields[StartU] = Real(s.nextStartU);
        fields[StartV] = Real(s.nextStartV);
        fields[ChosenU] = Real(s.chosenU);
        fields[ChosenV] = Real(s.chosenV);
        fields[X] = Real(sample->x);
        fields[Y] = Real(sample->y);
        fields[WhiteU] = Real(s.whiteU);
        fields[WhiteV] = Real(s.whiteV);
        fields[Radius] = Real(s.radius);
        fields[Preset] = std::to_string(s.preset);
        fields[InGamut] = Flag(sample->inGamut);
        fields[InCircle] = Flag(sample->inCircle);
        fields[InMonitor] = Flag(sample->inMonitor);
        if (!sample->trialStart)
            throw std::logic_error(
                "journal row of sample " + std::to_string(sample->number) + " without its trial start");
        fields[TrialStartU] = Real(sample->trialStart->u);
        fields[TrialStartV] = Real(sample->trialStart->v);
        fields[Kind] = SampleKind;
        if (!sample->startReached)
            throw std::logic_error(
                "journal row of sample " + std::to_string(sample->number) + " without its start check");
        fields[StartReached] = Flag(*sample->startReached);
    } else {
        const auto& store = std::get<JournalPresetStore>(row.event);
        fields[Number] = std::to_string(store.samplesBefore);
        fields[WhiteU] = Real(store.white.whiteU);
        fields[WhiteV] = Real(store.white.whiteV);
        fields[Radius] = Real(store.white.radius);
        fields[Preset] = std::to_string(store.slot);
        for (const Column c : {InGamut, InCircle, InMonitor, StartReached})
            fields[c] = Flag(false);
        fields[Kind] = StoreKind;
    }
    std::string text;
    for (int c = 0; c < ColumnCount; ++c) {
        if (c > 0)
            text += ',';
        text += fields[c];
    }
    text += "\r\n";
    return text;
}

}  // namespace chromamatch
