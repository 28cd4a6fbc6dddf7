#include "report/JournalRowReader.h"

#include "record/PresetSlots.h"
#include "report/ChromaticityBound.h"
#include "report/JournalParseError.h"
#include "report/QuotedText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

namespace chromamatch {

namespace {

using namespace std::chrono;
using namespace JournalColumns;

[[noreturn]] void Refuse(int line, const std::string& message) { throw JournalParseError(line, message); }

struct Row {
    std::array<std::string_view, ColumnCount> fields;
    int line;

    std::string_view operator[](Column c) const { return fields[c]; }

    [[noreturn]] void RefuseField(Column c, const std::string& what) const
    {
        Refuse(line, std::string(ColumnNames[c]) + ": " + Quoted(fields[c]) + " " + what);
    }

    double RealAt(Column c) const
    {
        const std::string_view text = fields[c];
        double value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
            !std::isfinite(value))
            RefuseField(c, "is not a number");
        return value;
    }

    // A u' or v'.
    double ChromaticityAt(Column c) const
    {
        const double value = RealAt(c);
        if (std::abs(value) > ChromaticityBound) {
            char bound[32];
            std::snprintf(bound, sizeof bound, "%g", ChromaticityBound);
            RefuseField(c,
                "lies far outside the chromaticity diagram: expected a u' or v' from -" + std::string(bound) + " to " +
                    bound);
        }
        return value;
    }

    int IntegerAt(Column c, int lowest, int highest) const
    {
        const std::string_view text = fields[c];
        int value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
            RefuseField(c, "is not a whole number");
        if (value < lowest || value > highest)
            RefuseField(c, "is not from " + std::to_string(lowest) + " to " + std::to_string(highest));
        return value;
    }

    bool FlagAt(Column c) const { return IntegerAt(c, 0, 1) == 1; }

    UtcTime TimeAt(Column c) const
    {
        // Exactly "YYYY-MM-DDTHH:MM:SS.mmmZ", as FormatUtcTime writes it.
        const std::string_view text = fields[c];
        constexpr std::string_view Shape = "dddd-dd-ddTdd:dd:dd.dddZ";
        bool fits = text.size() == Shape.size();
        for (std::size_t i = 0; fits && i < Shape.size(); ++i)
            fits = Shape[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == Shape[i];
        if (!fits)
            RefuseField(c, "is not a UTC time of the form 2026-03-14T09:05:07.250Z");
        const auto number = [&](std::size_t at, std::size_t length) {
            int value = 0;
            for (std::size_t i = at; i < at + length; ++i)
                value = value * 10 + (text[i] - '0');
            return value;
        };
        const year_month_day date{
            year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))}, day{static_cast<unsigned>(number(8, 2))}};
        if (!date.ok() || number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59)
            RefuseField(c, "is not a valid date and time");
        return sys_days{date} + hours{number(11, 2)} + minutes{number(14, 2)} + seconds{number(17, 2)} +
            milliseconds{number(20, 3)};
    }
};

// Fields beyond the layout's columns stay empty.
Row SplitRow(std::string_view line, int number, int columns)
{
    Row row{{}, number};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        const std::string_view field = line.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (count < static_cast<std::size_t>(columns))
            row.fields[count] = field;
        ++count;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    if (count != static_cast<std::size_t>(columns))
        Refuse(number, std::to_string(columns) + " fields expected, found " + std::to_string(count));
    return row;
}

// Columns a preset store leaves empty: it has no chosen point and no trial.
constexpr Column StoreBlanks[] = {StartU, StartV, ChosenU, ChosenV, X, Y, TrialStartU, TrialStartV};

JournalPresetStore ReadStore(const Row& row, JournalLayout layout, const ReferenceWhite& white, int samplesBefore)
{
    for (const Column c : StoreBlanks)
        if (!row[c].empty())
            row.RefuseField(c, "stands in a preset store, which has no chosen point");
    if (layout == JournalLayout::Original) {
        for (const Column c : {InGamut, InCircle, InMonitor})
            if (!row[c].empty())
                row.RefuseField(c, "stands in a preset store, which has no chosen point");
    } else {
        const int count = row.IntegerAt(Number, 0, SampleCapacity);
        if (count != samplesBefore)
            Refuse(row.line,
                "sample: a store holds the number of samples before it, " + std::to_string(samplesBefore) +
                    " expected, found " + std::to_string(count));
        for (const Column c : {InGamut, InCircle, InMonitor})
            if (row.IntegerAt(c, 0, 1) != 0)
                row.RefuseField(c, "is not 0, as in every preset store");
        if (layout == JournalLayout::Current && row.IntegerAt(StartReached, 0, 1) != 0)
            row.RefuseField(StartReached, "is not 0, as in every preset store");
    }
    return JournalPresetStore{row.IntegerAt(Preset, 1, PresetCount), white, samplesBefore};
}

JournalRow ReadRow(const Row& row, JournalLayout layout, int samplesBefore)
{
    JournalRow result{row.TimeAt(RunStart), row.TimeAt(Time), JournalSample{}};
    const ReferenceWhite white{row.ChromaticityAt(WhiteU), row.ChromaticityAt(WhiteV), row.RealAt(Radius)};
    const bool store = layout == JournalLayout::Original ? row[Number].empty() : row[Kind] == StoreKind;
    if (layout != JournalLayout::Original && !store && row[Kind] != SampleKind)
        row.RefuseField(Kind, "is neither \"sample\" nor \"store\"");
    if (store) {
        result.event = ReadStore(row, layout, white, samplesBefore);
        return result;
    }
    const int number = row.IntegerAt(Number, 1, SampleCapacity);
    if (number != samplesBefore + 1)
        Refuse(row.line,
            "sample number " + std::to_string(samplesBefore + 1) + " expected, found " + std::to_string(number));
    std::optional<TrialStart> trialStart;
    if (layout != JournalLayout::Original)
        trialStart = TrialStart{row.ChromaticityAt(TrialStartU), row.ChromaticityAt(TrialStartV)};
    std::optional<bool> startReached;
    if (layout == JournalLayout::Current)
        startReached = row.FlagAt(StartReached);
    result.event = JournalSample{
        number,
        Sample{row.ChromaticityAt(StartU), row.ChromaticityAt(StartV), row.ChromaticityAt(ChosenU),
            row.ChromaticityAt(ChosenV), white.whiteU, white.whiteV, white.radius,
            row.IntegerAt(Preset, 1, PresetCount)},
        row.RealAt(X),
        row.RealAt(Y),
        row.FlagAt(InGamut),
        row.FlagAt(InCircle),
        row.FlagAt(InMonitor),
        trialStart,
        startReached,
    };
    return result;
}

}  // namespace

JournalRow ReadJournalRow(std::string_view line, int number, JournalLayout layout, int samplesBefore)
{
    return ReadRow(SplitRow(line, number, ColumnsOf(layout)), layout, samplesBefore);
}

}  // namespace chromamatch
