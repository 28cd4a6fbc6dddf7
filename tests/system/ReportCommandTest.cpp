#include "system/ReportCommand.h"

#include "fakes/WorkingDirectory.h"
#include "report/JournalFormat.h"
#include "system/LocaleRegionalSource.h"

#include <QLocale>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

using namespace std::chrono;

namespace chromamatch {

using testing::HasSubstr;
using testing::IsEmpty;

namespace {

const UtcTime RunStart = sys_days{2026y / March / 14} + 9h + 5min + 7s + 250ms;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

JournalRow SampleRow(int number, double chosenU, int preset, seconds after)
{
    return {RunStart, RunStart + after,
        JournalSample{number, Sample{0.25, 0.46, chosenU, 0.45, 0.24, 0.46, 0.01, preset}, 0.3, 0.31, 1, 0, 1,
            TrialStart{0.2, 0.47}, true}};
}

// Two samples under preset 5, a store into slot 5 between them, one more
// sample under preset 1, the last at 09:06:01 UTC.
std::string Journal()
{
    return std::string(JournalHeader()) + "\r\n" + FormatJournalRow(SampleRow(1, 0.2, 5, 10s)) +
        FormatJournalRow({RunStart, RunStart + 20s, JournalPresetStore{5, {0.2, 0.45, 0.03}, 1}}) +
        FormatJournalRow(SampleRow(2, 0.3, 5, 30s)) + FormatJournalRow(SampleRow(3, 0.26, 1, 54s));
}

// The local time zone for one test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome Report(const std::vector<std::string>& args, const RegionalSettings& regional = {})
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunReportCommand(args, regional, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace

TEST(ReportCommand, RebuildsTheReportOfTheRunAtItsLastRow)
{
    ScopedWorkingDirectory directory;
    ScopedTimeZone zone("CET-1");
    WriteAll("run.csv", Journal());
    RegionalSettings hungarian;
    hungarian.decimalSymbol = ",";
    hungarian.shortDateFormat = "yyyy. MM. dd.";

    const Outcome run = Report({"run.csv"}, hungarian);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());
    const std::vector<std::string> lines = Lines(ReadAll("data.txt"));
    ASSERT_EQ(lines.size(), 3u + 36u);
    // 09:06:01 UTC is 10:06:01 in Central European time.
    EXPECT_EQ(lines[0], "2026. 03. 14. 10:06:01");
    EXPECT_EQ(lines[2], "1. 0,25 0,46 0,2 0,45 0,24 0,46 0,01 5");
    EXPECT_EQ(lines[4], "3. 0,25 0,46 0,26 0,45 0,24 0,46 0,01 1");
    // Slot 5 holds the stored white; slot 2 was never stored.
    const auto summary = [&](int preset) { return lines[lines.size() - 32 + preset - 1]; };
    EXPECT_EQ(summary(5), "5 0,2 0,45 0,25 0,45 0,05 0");
    EXPECT_EQ(summary(2), "2 0,01 0,01 0 0 0 0");
    EXPECT_EQ(summary(1), "1 0,01 0,01 0,26 0,45 0 0");
}

TEST(ReportCommand, RebuildsTheProgramsOwnReportFromAJournalOfEitherLayout)
{
    // Each journal with the data.txt its run wrote at F4, pressed within the
    // second of the last row, in UTC and the C locale (made by
    // journals/make-fixture.sh): the rebuild is the same file, byte for byte.
    struct Case {
        const char* name;
        const char* journal;
        const char* report;
    };
    const Case cases[] = {
        {"16 columns, as the versions before the trial start wrote it", "sixteen-columns.csv",
            "sixteen-columns.data.txt"},
        {"19 columns, with the trial start and the kind", "nineteen-columns.csv", "nineteen-columns.data.txt"},
    };
    ScopedTimeZone zone("UTC0");
    const std::filesystem::path fixtures = CHROMAMATCH_JOURNAL_FIXTURES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        const Outcome run =
            Report({(fixtures / c.journal).string(), "out.txt"}, RegionalSettingsFromLocale(QLocale::c()));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.err, IsEmpty());
        const std::string expected = ReadAll(fixtures / c.report);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ReadAll("out.txt"), expected);
    }
}

TEST(ReportCommand, LeavesOutACutShortLastRowWithAWarning)
{
    ScopedWorkingDirectory directory;
    const std::string journal = Journal();
    WriteAll("run.csv", journal.substr(0, journal.size() - 40));
    const Outcome run = Report({"run.csv", "out.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("warning: run.csv line 5: the last row is cut short"));
    EXPECT_EQ(Lines(ReadAll("out.txt")).size(), 2u + 36u);
}

TEST(ReportCommand, ReplacesAGivenOutputButNeverAnExistingDataTxt)
{
    ScopedWorkingDirectory directory;
    WriteAll("run.csv", Journal());
    WriteAll("out.txt", "an older report\r\n");
    ASSERT_EQ(Report({"run.csv", "out.txt"}).status, 0);
    EXPECT_EQ(Lines(ReadAll("out.txt")).size(), 3u + 36u);

    WriteAll("data.txt", "the lab's own data.txt\r\n");
    const Outcome refused = Report({"run.csv"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("data.txt exists"));
    EXPECT_EQ(ReadAll("data.txt"), "the lab's own data.txt\r\n");
}

TEST(ReportCommand, RefusesWithStatusTwoAndWritesNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string journal;  // written to run.csv unless empty
        const char* message;
    };
    const std::string good = Journal();
    const std::string header = std::string(JournalHeader()) + "\r\n";
    const Case cases[] = {
        {"no journal named", {}, good, "Usage: chromamatch-report JOURNAL [OUTPUT]"},
        {"three names", {"run.csv", "a.txt", "b.txt"}, good, "Usage:"},
        {"unknown option", {"--force", "run.csv"}, good, "unknown option --force"},
        {"no such journal", {"missing.csv"}, "", "cannot read missing.csv: No such file or directory"},
        {"a folder", {"."}, "", "cannot read .: Is a directory"},
        {"a device", {"/dev/zero"}, "", "cannot read /dev/zero: not a regular file"},
        {"wrong header", {"run.csv"}, "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.\r\n", "line 1: the header"},
        {"a bad number", {"run.csv"}, good.substr(0, good.find("0.25")) + "0.2.5" + good.substr(good.find("0.25") + 4),
            "line 2: start_u: \"0.2.5\" is not a number"},
        {"a gap in the samples", {"run.csv"}, header + FormatJournalRow(SampleRow(2, 0.2, 1, 1s)),
            "line 2: sample number 1 expected"},
        {"the journal as its own output", {"run.csv", "run.csv"}, good, "is the journal itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        if (!c.journal.empty())
            WriteAll("run.csv", c.journal);
        const Outcome run = Report(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(directory.Path()))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, c.journal.empty() ? std::set<std::string>{} : std::set<std::string>{"run.csv"});
        if (!c.journal.empty()) {
            EXPECT_EQ(ReadAll("run.csv"), c.journal);
        }
    }
}

TEST(ReportCommand, HostileBytesReachTheTerminalQuotedShortAndPrintable)
{
    struct Case {
        const char* name;
        std::string journalName;
        std::string journal;
        const char* message;
    };
    const std::string good = Journal();
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const Case cases[] = {
        {"an OSC title and BEL in a field", "run.csv", replaced("0.25", "\x1b]0;owned\x07"),
            "start_u: \"\\x1b]0;owned\\x07\" is not a number"},
        {"a NUL in a field", "run.csv", replaced("0.25", std::string("0.25\0and more", 13)),
            "start_u: \"0.25\\x00and more\" is not a number; nothing written"},
        {"a 60 MB line without a line end", "run.csv", std::string(60 << 20, 'A'),
            "line 1: a line longer than 1024 bytes"},
        {"u' of 1e308", "run.csv", replaced("0.25", "1e308"), "start_u: \"1e308\" lies far outside"},
        {"escapes in the journal's name", "\x1b[2Jrun.csv", replaced("0.25", "x"),
            "\\x1b[2Jrun.csv is not a complete journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        WriteAll(c.journalName, c.journal);
        const Outcome run = Report({c.journalName, "out.txt"});
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.message));
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.back(), '\n');
        const std::string line = run.err.substr(0, run.err.size() - 1);
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char b) { return b >= 0x20 && b < 0x7f; })) << line;
        EXPECT_LT(run.err.size(), 500u);
        EXPECT_FALSE(std::filesystem::exists("out.txt"));
    }
}

TEST(ReportCommand, AReportThatCannotBeWrittenGivesStatusOne)
{
    ScopedWorkingDirectory directory;
    WriteAll("run.csv", Journal());
    const Outcome run = Report({"run.csv", "no/such/folder/out.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot write no/such/folder/out.txt: File not found"));
}

TEST(ReportCommand, HelpDescribesTheUse)
{
    const Outcome run = Report({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("Usage: chromamatch-report JOURNAL [OUTPUT]"));
    EXPECT_THAT(run.out, HasSubstr("Exit status"));
}

}  // namespace chromamatch
