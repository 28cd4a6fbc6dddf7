#include "report/JournalFormat.h"

#include "record/PresetSlots.h"
#include "report/ChromaticityBound.h"
#include "report/QuotedText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace chromamatch {

namespace {

using namespace std::chrono;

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
    ColumnCount
};
constexpr std::array<std::string_view, ColumnCount> ColumnNames = {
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
};

// The Original layout is the first columns, up to in_monitor.
int ColumnsOf(JournalLayout layout) { return layout == JournalLayout::Original ? TrialStartU : ColumnCount; }

std::string JoinedNames(int count)
{
    std::string joined;
    for (int c = 0; c < count; ++c)
        joined += (c == 0 ? "" : ",") + std::string(ColumnNames[c]);
    return joined;
}

const std::string& Header(JournalLayout layout)
{
    static const std::string original = JoinedNames(ColumnsOf(JournalLayout::Original));
    static const std::string current = JoinedNames(ColumnsOf(JournalLayout::Current));
    return layout == JournalLayout::Original ? original : current;
}

constexpr std::string_view SampleKind = "sample";
constexpr std::string_view StoreKind = "store";

std::string Real(double value)
{
    // 17 significant digits identify every double; to_chars ignores the locale.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    return std::string(text, result.ptr);
}

std::string Flag(bool value) { return value ? "1" : "0"; }

std::string TwoDigits(unsigned value)
{
    char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), 0};
    return text;
}

struct UtcParts {
    int year;
    unsigned month, day, hour, minute, second, millisecond;
};

UtcParts Split(UtcTime time)
{
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<unsigned>(clock.hours().count()), static_cast<unsigned>(clock.minutes().count()),
        static_cast<unsigned>(clock.seconds().count()), static_cast<unsigned>(clock.subseconds().count())};
}

std::string Year(int year)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d", year);
    return text;
}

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
    }
    return JournalPresetStore{row.IntegerAt(Preset, 1, PresetCount), white, samplesBefore};
}

JournalRow ReadRow(const Row& row, JournalLayout layout, int samplesBefore)
{
    JournalRow result{row.TimeAt(RunStart), row.TimeAt(Time), JournalSample{}};
    const ReferenceWhite white{row.ChromaticityAt(WhiteU), row.ChromaticityAt(WhiteV), row.RealAt(Radius)};
    const bool store = layout == JournalLayout::Original ? row[Number].empty() : row[Kind] == StoreKind;
    if (layout == JournalLayout::Current && !store && row[Kind] != SampleKind)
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
    if (layout == JournalLayout::Current)
        trialStart = TrialStart{row.ChromaticityAt(TrialStartU), row.ChromaticityAt(TrialStartV)};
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
    };
    return result;
}

}  // namespace

std::string_view JournalHeader(JournalLayout layout) { return Header(layout); }

std::string FormatUtcTime(UtcTime time)
{
    const UtcParts t = Split(time);
    char milli[4];
    std::snprintf(milli, sizeof milli, "%03u", t.millisecond);
    return Year(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "T" + TwoDigits(t.hour) + ":" +
        TwoDigits(t.minute) + ":" + TwoDigits(t.second) + "." + milli + "Z";
}

std::string JournalFileName(UtcTime runStart, long pid)
{
    const UtcParts t = Split(runStart);
    return Year(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "T" + TwoDigits(t.hour) +
        TwoDigits(t.minute) + TwoDigits(t.second) + "Z-" + std::to_string(pid) + ".csv";
}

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
    } else {
        const auto& store = std::get<JournalPresetStore>(row.event);
        fields[Number] = std::to_string(store.samplesBefore);
        fields[WhiteU] = Real(store.white.whiteU);
        fields[WhiteV] = Real(store.white.whiteV);
        fields[Radius] = Real(store.white.radius);
        fields[Preset] = std::to_string(store.slot);
        for (const Column c : {InGamut, InCircle, InMonitor})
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

namespace {

// The journal read one line at a time, from the header on.
class JournalLines {
public:
    // Takes the next line, without its LF; `ended` tells whether it had one.
    // Returns false once no further line can belong to the journal.
    bool Take(std::string_view content, bool ended)
    {
        ++line_;
        if (content.size() > MaxJournalLineBytes)
            Refuse(line_,
                "a line longer than " + std::to_string(MaxJournalLineBytes) +
                    " bytes, which no journal line is: " + Quoted(content));
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);

        if (line_ == 1) {
            if (content == Header(JournalLayout::Current))
                journal_.layout = JournalLayout::Current;
            else if (content == Header(JournalLayout::Original))
                journal_.layout = JournalLayout::Original;
            else
                Refuse(1,
                    "the header " + Quoted(Header(JournalLayout::Current), Header(JournalLayout::Current).size()) +
                        " expected, found " + Quoted(content));
            if (!ended)
                Refuse(1, "the header has no line end");
            return true;
        }
        // The writer ends every row in the same write as its text, so a row
        // without a line end is one the run did not finish writing.
        if (!ended) {
            journal_.droppedTornLine = line_;
            return false;
        }
        const JournalRow row = ReadRow(SplitRow(content, line_, ColumnsOf(journal_.layout)), journal_.layout, samples_);
        if (!journal_.rows.empty() && row.runStart != journal_.rows.front().runStart)
            Refuse(line_, "run_start differs from the first row's: the rows of two runs");
        if (std::holds_alternative<JournalSample>(row.event))
            ++samples_;
        journal_.rows.push_back(row);
        return true;
    }

    ParsedJournal Finish()
    {
        if (line_ == 0)
            Refuse(1,
                "the file is empty, the header " +
                    Quoted(Header(JournalLayout::Current), Header(JournalLayout::Current).size()) + " expected");
        return std::move(journal_);
    }

private:
    ParsedJournal journal_;
    int line_ = 0;
    int samples_ = 0;
};

}  // namespace

ParsedJournal ParseJournal(std::string_view text)
{
    JournalLines lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t newline = text.find('\n', start);
        const bool ended = newline != std::string_view::npos;
        const std::string_view content = text.substr(start, ended ? newline - start : std::string_view::npos);
        start = ended ? newline + 1 : text.size();
        if (!lines.Take(content, ended))
            break;
    }
    return lines.Finish();
}

ParsedJournal ParseJournal(std::istream& in)
{
    JournalLines lines;
    std::string content;
    content.reserve(MaxJournalLineBytes + 1);
    while (true) {
        content.clear();
        bool ended = false;
        // One byte more than a line may hold is enough to refuse it.
        while (content.size() <= MaxJournalLineBytes) {
            // get() rather than the buffer's sbumpc(): a read error sets
            // badbit instead of passing for the end.
            const int c = in.get();
            if (c == std::char_traits<char>::eof())
                break;
            if (c == '\n') {
                ended = true;
                break;
            }
            content += static_cast<char>(c);
        }
        if (content.empty() && !ended)
            break;
        if (!lines.Take(content, ended))
            break;
    }
    return lines.Finish();
}

}  // namespace chromamatch
