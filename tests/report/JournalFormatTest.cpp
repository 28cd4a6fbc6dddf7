#include "report/JournalFormat.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>

using namespace std::chrono;

namespace chromamatch {

using testing::HasSubstr;

namespace {

const UtcTime RunStart = sys_days{2026y / March / 14} + 9h + 5min + 7s + 250ms;
const UtcTime ClickTime = sys_days{2026y / March / 14} + 9h + 6min + 1s + 5ms;

JournalRow SampleRow(int number, const Sample& sample)
{
    return {
        RunStart, ClickTime, JournalSample{number, sample, 0.37213, 0.29993, 1, 0, 1, TrialStart{0.2, 0.47}, false}};
}

const Sample Third{300 / 1180.0, 544 / 1180.0, 236 / 1180.0, 555 / 1180.0, 0.24, 0.46, 0.01, 1};

std::string Header() { return std::string(JournalHeader()) + "\r\n"; }

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The header and sample 1.
std::string FirstRow() { return Header() + FormatJournalRow(SampleRow(1, Third)); }

// The header, sample 1, and sample 2 with `from` replaced by `to`.
std::string SecondRowWith(const std::string& from, const std::string& to)
{
    std::string row = FormatJournalRow(SampleRow(2, Third));
    row.replace(row.find(from), from.size(), to);
    return FirstRow() + row;
}

// A journal that the parser refuses: the line it names and what it says.
struct RefusedJournal {
    const char* name;
    std::string text;
    int line;
    const char* message;
};

}  // namespace

TEST(JournalFormat, WritesTheHeaderAndRowsAsFixedText)
{
    // The column names and the row text are what labs' scripts read: held
    // to the documented form, byte for byte with the CR LF ends.
    EXPECT_EQ(Header(),
        "run_start,sample,time_utc,start_u,start_v,chosen_u,chosen_v,x,y,white_u,white_v,radius,preset,"
        "in_gamut,in_circle,in_monitor,trial_start_u,trial_start_v,kind,start_reached\r\n");
    EXPECT_EQ(JournalHeader(JournalLayout::TrialStarts),
        "run_start,sample,time_utc,start_u,start_v,chosen_u,chosen_v,x,y,white_u,white_v,radius,preset,"
        "in_gamut,in_circle,in_monitor,trial_start_u,trial_start_v,kind");
    EXPECT_EQ(JournalHeader(JournalLayout::Original),
        "run_start,sample,time_utc,start_u,start_v,chosen_u,chosen_v,x,y,white_u,white_v,radius,preset,"
        "in_gamut,in_circle,in_monitor");
    EXPECT_EQ(FormatJournalRow(SampleRow(3, Third)),
        "2026-03-14T09:05:07.250Z,3,2026-03-14T09:06:01.005Z,0.25423728813559321,0.46101694915254238,"
        "0.20000000000000001,0.47033898305084748,0.37213000000000002,0.29992999999999997,"
        "0.23999999999999999,0.46000000000000002,0.01,1,1,0,1,0.20000000000000001,0.46999999999999997,"
        "sample,0\r\n");
    // A store fills its whole-number columns: the samples before it, the
    // slot and three 0 flags.
    const JournalPresetStore store{32, {0.1 + 0.2, -8e-17, 2.0837010502455788e-19}, 1001};
    EXPECT_EQ(FormatJournalRow({RunStart, ClickTime, store}),
        "2026-03-14T09:05:07.250Z,1001,2026-03-14T09:06:01.005Z,,,,,,,0.30000000000000004,"
        "-8.0000000000000006e-17,2.0837010502455788e-19,32,0,0,0,,,store,0\r\n");
    EXPECT_EQ(JournalFileName(RunStart, 4711), "2026-03-14T090507Z-4711.csv");
}

TEST(JournalFormat, EveryDoubleReadsBackBitForBit)
{
    // Within the u' v' bound, as every field here holds a u' or v'.
    const double values[] = {
        0.24, 0.1 + 0.2, 2.0837010502455788e-19, -8e-17, -9.9999999999999982, -1.5, 5e-324, 1 / 3.0};
    std::string text = Header();
    int number = 0;
    for (double value : values)
        text += FormatJournalRow({RunStart, ClickTime,
            JournalSample{++number, Sample{value, -value, value, value, value, value, value, 32}, 0.3, 0.3, 1, 0, 1,
                TrialStart{-value, value}, true}});
    const ParsedJournal journal = ParseJournal(text);
    ASSERT_EQ(journal.rows.size(), std::size(values));
    EXPECT_EQ(journal.droppedTornLine, 0);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        const auto& row = std::get<JournalSample>(journal.rows[i].event);
        EXPECT_EQ(Bits(row.sample.nextStartU), Bits(values[i]));
        EXPECT_EQ(Bits(row.sample.nextStartV), Bits(-values[i]));
        EXPECT_EQ(Bits(row.sample.radius), Bits(values[i]));
        ASSERT_TRUE(row.trialStart);
        EXPECT_EQ(Bits(row.trialStart->u), Bits(-values[i]));
        EXPECT_EQ(Bits(row.trialStart->v), Bits(values[i]));
        EXPECT_EQ(row.sample.preset, 32);
        EXPECT_EQ(row.number, static_cast<int>(i + 1));
        EXPECT_EQ(journal.rows[i].runStart, RunStart);
        EXPECT_EQ(journal.rows[i].time, ClickTime);
    }
}

TEST(JournalFormat, ReadsStoresBetweenSamplesAndLineFeedEnds)
{
    std::string text = Header() + FormatJournalRow(SampleRow(1, Third)) +
        FormatJournalRow({RunStart, ClickTime, JournalPresetStore{5, {0.2, 0.45, 0.03}, 1}}) +
        FormatJournalRow(SampleRow(2, Third));
    // A journal passed through a tool that writes LF only reads the same.
    std::string lf;
    for (char c : text)
        if (c != '\r')
            lf += c;
    for (const std::string& variant : {text, lf}) {
        const ParsedJournal journal = ParseJournal(variant);
        ASSERT_EQ(journal.rows.size(), 3u);
        const auto& store = std::get<JournalPresetStore>(journal.rows[1].event);
        EXPECT_EQ(store.slot, 5);
        EXPECT_EQ(store.white.radius, 0.03);
        EXPECT_EQ(store.samplesBefore, 1);
        EXPECT_EQ(std::get<JournalSample>(journal.rows[2].event).number, 2);
    }
}

TEST(JournalFormat, ReadsTheOriginalLayoutWithoutTrialStarts)
{
    // Journals of the versions before the trial start and the kind: 16
    // columns, a store's sample number and flags empty.
    const auto original = [](std::string row) {
        std::size_t cut = row.size() - 2;
        for (int i = 0; i < 4; ++i)
            cut = row.rfind(',', cut - 1);
        return row.substr(0, cut) + "\r\n";
    };
    const std::string text = std::string(JournalHeader(JournalLayout::Original)) + "\r\n" +
        original(FormatJournalRow(SampleRow(1, Third))) +
        "2026-03-14T09:05:07.250Z,,2026-03-14T09:06:01.005Z,,,,,,,0.2,0.45,0.03,5,,,\r\n" +
        original(FormatJournalRow(SampleRow(2, Third)));
    const ParsedJournal journal = ParseJournal(text);
    EXPECT_EQ(journal.layout, JournalLayout::Original);
    ASSERT_EQ(journal.rows.size(), 3u);
    const auto& first = std::get<JournalSample>(journal.rows[0].event);
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.sample.chosenV, Third.chosenV);
    EXPECT_EQ(first.inMonitor, true);
    EXPECT_FALSE(first.trialStart);
    const auto& store = std::get<JournalPresetStore>(journal.rows[1].event);
    EXPECT_EQ(store.slot, 5);
    EXPECT_EQ(store.samplesBefore, 1);
    EXPECT_EQ(std::get<JournalSample>(journal.rows[2].event).number, 2);
    EXPECT_EQ(ParseJournal(Header() + FormatJournalRow(SampleRow(1, Third))).layout, JournalLayout::Current);
}

TEST(JournalFormat, ReadsJournalsWrittenBeforeTheStartWasChecked)
{
    // 19 columns, up to kind: the trial start is there, whether the pointer
    // reached it is not known.
    const auto withoutCheck = [](std::string row) { return row.substr(0, row.rfind(',')) + "\r\n"; };
    const std::string text = std::string(JournalHeader(JournalLayout::TrialStarts)) + "\r\n" +
        withoutCheck(FormatJournalRow(SampleRow(1, Third))) +
        withoutCheck(FormatJournalRow({RunStart, ClickTime, JournalPresetStore{5, {0.2, 0.45, 0.03}, 1}}));
    const ParsedJournal journal = ParseJournal(text);
    EXPECT_EQ(journal.layout, JournalLayout::TrialStarts);
    ASSERT_EQ(journal.rows.size(), 2u);
    const auto& sample = std::get<JournalSample>(journal.rows[0].event);
    ASSERT_TRUE(sample.trialStart);
    EXPECT_EQ(sample.trialStart->v, 0.47);
    EXPECT_FALSE(sample.startReached);
    EXPECT_EQ(std::get<JournalPresetStore>(journal.rows[1].event).slot, 5);
}

TEST(JournalFormat, ReadsWhetherEachStartWasReached)
{
    JournalRow reached = SampleRow(1, Third);
    std::get<JournalSample>(reached.event).startReached = true;
    const ParsedJournal journal =
        ParseJournal(Header() + FormatJournalRow(reached) + FormatJournalRow(SampleRow(2, Third)));
    ASSERT_EQ(journal.rows.size(), 2u);
    EXPECT_EQ(std::get<JournalSample>(journal.rows[0].event).startReached, true);
    EXPECT_EQ(std::get<JournalSample>(journal.rows[1].event).startReached, false);
}

TEST(JournalFormat, DropsOnlyACutShortLastRow)
{
    const std::string whole = Header() + FormatJournalRow(SampleRow(1, Third));
    const std::string second = FormatJournalRow(SampleRow(2, Third));
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"cut inside a number", whole + second.substr(0, 70)},
        {"cut before the LF", whole + second.substr(0, second.size() - 1)},
        {"every field there but no line end", whole + second.substr(0, second.size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedJournal journal = ParseJournal(c.text);
        EXPECT_EQ(journal.rows.size(), 1u);
        EXPECT_EQ(journal.droppedTornLine, 3);
    }
}

TEST(JournalFormat, RefusesABrokenJournalNamingTheLine)
{
    const std::string row1 = FormatJournalRow(SampleRow(1, Third));
    const std::string head = FirstRow();
    const auto with = SecondRowWith;
    const RefusedJournal cases[] = {
        {"empty file", "", 1, "the file is empty"},
        {"another header", "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.\r\n" + row1, 1, "the header"},
        {"header cut short", Header().substr(0, 20), 1, "the header"},
        {"header without its line end", std::string(JournalHeader()), 1, "no line end"},
        {"a field too few", with(",sample,0\r\n", ",sample\r\n"), 3, "20 fields expected, found 19"},
        {"decimal comma", with("0.20000000000000001", "0,20000000000000001"), 3, "20 fields expected, found 21"},
        {"not a number", with("0.20000000000000001", "0.2x"), 3, "chosen_u: \"0.2x\" is not a number"},
        {"not finite", with("0.20000000000000001", "nan"), 3, "chosen_u: \"nan\" is not a number"},
        {"empty number", with("0.20000000000000001", ""), 3, "chosen_u: \"\" is not a number"},
        {"preset out of range", with(",0.01,1,1,0", ",0.01,33,1,0"), 3, "preset: \"33\" is not from 1 to 32"},
        {"flag out of range", with(",0.01,1,1,0,1,", ",0.01,1,2,0,1,"), 3, "in_gamut: \"2\" is not from 0 to 1"},
        {"monitor flag out of range", with(",1,0,1,0.2", ",1,0,2,0.2"), 3, "in_monitor: \"2\" is not from 0 to 1"},
        {"a kind of neither", with(",sample,", ",Sample,"), 3, "kind: \"Sample\" is neither"},
        {"a sample without its trial start", with(",0.20000000000000001,0.46999999999999997,sample", ",,,sample"), 3,
            "trial_start_u: \"\" is not a number"},
        {"a trial start beyond the bound", with("0.46999999999999997,sample", "11,sample"), 3,
            "trial_start_v: \"11\" lies far outside"},
        {"sample number repeated", head + row1, 3, "sample number 2 expected, found 1"},
        {"sample number skipped", with("Z,2,", "Z,3,"), 3, "sample number 2 expected, found 3"},
        {"time of no form", with("09:06:01.005Z", "09:06:01Z"), 3, "time_utc"},
        {"impossible date", with("2026-03-14T09:06", "2026-02-30T09:06"), 3, "not a valid date"},
        {"store with a chosen point",
            head + "2026-03-14T09:05:07.250Z,1,2026-03-14T09:06:01.005Z,,,0.2,,,,0.2,0.45,0.03,5,0,0,0,,,store,0\r\n",
            3, "chosen_u: \"0.2\" stands in a preset store"},
        {"store with a trial start",
            head + "2026-03-14T09:05:07.250Z,1,2026-03-14T09:06:01.005Z,,,,,,,0.2,0.45,0.03,5,0,0,0,0.2,,store,0\r\n",
            3, "trial_start_u: \"0.2\" stands in a preset store"},
        {"store with a wrong count of samples before it",
            head + "2026-03-14T09:05:07.250Z,0,2026-03-14T09:06:01.005Z,,,,,,,0.2,0.45,0.03,5,0,0,0,,,store,0\r\n", 3,
            "1 expected, found 0"},
        {"store without its count of samples",
            head + "2026-03-14T09:05:07.250Z,,2026-03-14T09:06:01.005Z,,,,,,,0.2,0.45,0.03,5,0,0,0,,,store,0\r\n", 3,
            "sample: \"\" is not a whole number"},
        {"store with a flag set",
            head + "2026-03-14T09:05:07.250Z,1,2026-03-14T09:06:01.005Z,,,,,,,0.2,0.45,0.03,5,0,1,0,,,store,0\r\n", 3,
            "in_circle: \"1\" is not 0"},
        {"store with its start marked reached",
            head + "2026-03-14T09:05:07.250Z,1,2026-03-14T09:06:01.005Z,,,,,,,0.2,0.45,0.03,5,0,0,0,,,store,1\r\n", 3,
            "start_reached: \"1\" is not 0"},
        {"start check out of range", with(",sample,0\r\n", ",sample,2\r\n"), 3,
            "start_reached: \"2\" is not from 0 to 1"},
        {"a row of this layout under the original header",
            std::string(JournalHeader(JournalLayout::Original)) + "\r\n" + row1, 2, "16 fields expected, found 20"},
        {"an original store with a flag",
            std::string(JournalHeader(JournalLayout::Original)) +
                "\r\n2026-03-14T09:05:07.250Z,,2026-03-14T09:06:01.005Z,,,,,,,0.2,0.45,0.03,5,1,,\r\n",
            2, "in_gamut: \"1\" stands in a preset store"},
        {"rows of another run", with("2026-03-14T09:05:07.250Z,2", "2026-03-14T10:05:07.250Z,2"), 3,
            "rows of two runs"},
        {"blank line", head + "\r\n", 3, "20 fields expected, found 1"},
    };
    for (const RefusedJournal& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseJournal(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const JournalParseError& error) {
            EXPECT_EQ(error.LineNumber(), c.line);
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

namespace {

// An endless journal: the header, then one line that never ends. Counts
// the bytes taken from it.
class EndlessLine : public std::streambuf {
public:
    EndlessLine() : header_(std::string(JournalHeader()) + "\r\n"), chunk_(4096, 'x')
    {
        setg(nullptr, nullptr, nullptr);
    }
    std::size_t Given() const { return given_; }

protected:
    int_type underflow() override
    {
        std::string& next = given_ == 0 ? header_ : chunk_;
        setg(next.data(), next.data(), next.data() + next.size());
        given_ += next.size();
        return traits_type::to_int_type(next[0]);
    }

private:
    std::string header_;
    std::string chunk_;
    std::size_t given_ = 0;
};

bool AllPrintable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

TEST(JournalFormat, QuotesHostileBytesShortAndPrintable)
{
    const std::string head = FirstRow();
    const auto with = SecondRowWith;
    const RefusedJournal cases[] = {
        {"terminal escapes in a field", with("0.20000000000000001", "\x1b]0;owned\x07\x1b[2J"), 3,
            "chosen_u: \"\\x1b]0;owned\\x07\\x1b[2J\" is not a number"},
        {"a NUL inside a field", with("0.20000000000000001", std::string("0.2\0tail", 8)), 3,
            "chosen_u: \"0.2\\x00tail\" is not a number"},
        {"escapes in the header", "\x1b[31mrun_start\r\n", 1, "found \"\\x1b[31mrun_start\""},
        {"a header line of 8 MB without a line end", std::string(8 << 20, 'x'), 1,
            "a line longer than 1024 bytes, which no journal line is: \"xxxx"},
        {"a row of 2 MB", head + std::string(2 << 20, ',') + "\r\n", 3, "a line longer than 1024 bytes"},
        {"a row just over the bound", head + std::string(MaxJournalLineBytes + 1, '7') + "\r\n", 3,
            "a line longer than 1024 bytes"},
        {"u' of 1e308", with("0.20000000000000001", "1e308"), 3,
            "chosen_u: \"1e308\" lies far outside the chromaticity diagram: expected a u' or v' from -10 to 10"},
        {"start v' just beyond the bound", with("0.46101694915254238", "-10.000000000000002"), 3,
            "start_v: \"-10.000000000000002\" lies far outside"},
        {"a stored white's u' beyond the bound",
            head + "2026-03-14T09:05:07.250Z,1,2026-03-14T09:06:01.005Z,,,,,,,11,0.45,0.03,5,0,0,0,,,store,0\r\n", 3,
            "white_u: \"11\" lies far outside"},
    };
    for (const RefusedJournal& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream stream(c.text);
        const auto fromStream = [&stream] { return ParseJournal(stream); };
        const auto fromText = [&c] { return ParseJournal(std::string_view(c.text)); };
        for (const auto& parse :
            {std::function<ParsedJournal()>(fromText), std::function<ParsedJournal()>(fromStream)}) {
            try {
                parse();
                ADD_FAILURE() << "accepted";
            } catch (const JournalParseError& error) {
                const std::string message = error.what();
                EXPECT_EQ(error.LineNumber(), c.line);
                EXPECT_THAT(message, HasSubstr(c.message));
                EXPECT_TRUE(AllPrintable(message)) << message;
                // The longest quote is the header's, about 190 bytes.
                EXPECT_LT(message.size(), 400u) << message;
            }
        }
    }
}

TEST(JournalFormat, AcceptsTheBoundItselfAndARowAtTheLineBound)
{
    std::string row = FormatJournalRow(SampleRow(1, Third));
    row.replace(row.find("0.20000000000000001"), 19, "10");
    row.replace(row.find("0.46101694915254238"), 19, "-10");
    const ParsedJournal journal = ParseJournal(Header() + row);
    ASSERT_EQ(journal.rows.size(), 1u);
    EXPECT_EQ(std::get<JournalSample>(journal.rows[0].event).sample.chosenU, 10);
    EXPECT_EQ(std::get<JournalSample>(journal.rows[0].event).sample.nextStartV, -10);
}

TEST(JournalFormat, AStreamIsReadNoFurtherThanTheFirstLineTooLong)
{
    EndlessLine endless;
    std::istream in(&endless);
    try {
        ParseJournal(in);
        ADD_FAILURE() << "accepted";
    } catch (const JournalParseError& error) {
        EXPECT_EQ(error.LineNumber(), 2);
        EXPECT_THAT(error.what(), HasSubstr("a line longer than 1024 bytes"));
    }
    // The header and the chunk that held byte 1025 of the line.
    EXPECT_LE(endless.Given(), Header().size() + 2 * 4096);
}

}  // namespace chromamatch
