#include "plot/ReadRun.h"

#include "plot/PresetGroups.h"

#include "JournalFixture.h"
#include "ObserverRuns.h"
#include "PlotProcess.h"
#include "ReportFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace chromamatch {

namespace {

// Three trials: each row stores the start drawn at its click (where the
// next trial begins), while the trial's own start is apart from it.
const std::vector<Sample> Trials(RunA.begin(), RunA.begin() + 3);
const std::vector<UvChromaticity> OwnStarts = {{0.30, 0.40}, {0.31, 0.41}, {0.32, 0.42}};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

ParsedReport TrialsReport()
{
    ParsedReport r = SmallReport();
    r.samples = Trials;
    return r;
}

}  // namespace

TEST(ReadRun, PairsEachSampleWithItsOwnTrialStart)
{
    using Starts = std::vector<std::optional<UvChromaticity>>;
    const Starts previousRows = {std::nullopt, UvChromaticity{0.31, 0.41}, UvChromaticity{0.32, 0.42}};
    const Starts ownColumns = {OwnStarts[0], OwnStarts[1], OwnStarts[2]};
    struct Case {
        const char* name;
        std::string text;
        StartSource source;
        Starts starts;
    };
    const Case cases[] = {
        {"journal with trial-start columns", JournalText(Trials, OwnStarts), StartSource::TrialColumns, ownColumns},
        {"journal with a preset store among its rows", JournalText(Trials, OwnStarts, 2), StartSource::TrialColumns,
            ownColumns},
        {"journal without the columns: the previous row's start", JournalText(Trials), StartSource::PreviousRow,
            previousRows},
        {"report: the previous row's start", ReportText(TrialsReport()), StartSource::PreviousRow, previousRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteFile(dir.filePath("run.csv"), c.text);
        const PlotRun run = ReadRun(dir.filePath("run.csv").toStdString()).run;
        // Unlabelled: its folder and name, which tell every "data.txt" apart.
        EXPECT_EQ(run.name, QFileInfo(dir.path()).fileName().toStdString() + "/run.csv");
        EXPECT_EQ(run.startSource, c.source);
        ASSERT_EQ(run.samples.size(), Trials.size());
        ASSERT_EQ(run.trialStarts.size(), c.starts.size());
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(run.trialStarts[i].has_value(), c.starts[i].has_value());
            if (c.starts[i]) {
                EXPECT_EQ(run.trialStarts[i]->u, c.starts[i]->u);
                EXPECT_EQ(run.trialStarts[i]->v, c.starts[i]->v);
            }
        }

        // The groups pair each chosen point with that start, and leave out
        // a sample whose start is unknown.
        const GroupedRuns grouped = GroupRuns(std::span<const PlotRun>(&run, 1), ColourBy::Preset);
        ASSERT_EQ(grouped.groups.size(), 2u);
        const std::vector<StartPair>& pairs = grouped.groups[0].starts;
        ASSERT_EQ(pairs.size(), c.starts[0] ? 2u : 1u);
        EXPECT_EQ(pairs.back().start.u, c.starts[1]->u);
        EXPECT_EQ(pairs.back().chosen.u, Trials[1].chosenU);
    }
}

TEST(ReadRun, NamesTheRunByItsRecordsLabelsWhereThereIsOne)
{
    struct Case {
        const char* name;
        const char* recordName;
        std::string record;
        std::string runName;
        std::string observer;
    };
    const Case cases[] = {
        {"observer and session", "run.csv.json", R"({"observer": "obs7", "session": "s2", "host": "lab"})", "obs7 / s2",
            "obs7"},
        {"record named in place of .csv", "run.json", R"({"observer": "obs7"})", "obs7", "obs7"},
        {"labels with control bytes are shown escaped", "run.csv.json", "{\"observer\": \"a\\u001b[2J\"}", "a\\x1b[2J",
            "a\\x1b[2J"},
        {"no labels: its folder and name", "run.csv.json", R"({"host": "lab"})", "", ""},
        {"not a record", "run.csv.json", "not json", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteFile(dir.filePath("run.csv"), JournalText(Trials));
        WriteFile(dir.filePath(c.recordName), c.record);
        const LoadedRun loaded = ReadRun(dir.filePath("run.csv").toStdString());
        EXPECT_EQ(loaded.run.name,
            c.runName.empty() ? QFileInfo(dir.path()).fileName().toStdString() + "/run.csv" : c.runName);
        EXPECT_EQ(loaded.run.observer, c.observer);
    }
}

TEST(ReadRun, RefusesABrokenJournalNamingItsLine)
{
    const std::string good = JournalText(Trials, OwnStarts);
    const auto withLine = [&](int n, const std::string& replacement) { return WithLine(good, n, replacement); };
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"trial start that does not parse", Replaced(good, "0.40999999999999998,sample", "0.4I,sample"),
            "run.csv, line 3: trial_start_v: \"0.4I\" is not a number"},
        {"trial start far outside",
            JournalText(Trials, std::vector<UvChromaticity>{{0.3, 1e99}, {0.31, 0.41}, {0.32, 0.42}}),
            "run.csv, line 2: trial_start_v: \"9.9999999999999997e+98\" lies far outside"},
        {"a field too few", withLine(4, "2026-03-14T09:00:00.000Z,3"), "run.csv, line 4: 20 fields expected, found 2"},
        {"empty trial start in a sample row",
            Replaced(good, "0.29999999999999999,0.40000000000000002,sample", ",,sample"),
            "run.csv, line 2: trial_start_u: \"\" is not a number"},
        {"sample numbers that skip", WithLine(JournalText(Trials), 3, ""), "run.csv, line 3: sample number 2 expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteFile(dir.filePath("run.csv"), c.text);
        try {
            ReadRun(dir.filePath("run.csv").toStdString());
            ADD_FAILURE() << "not refused";
        } catch (const RunReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace chromamatch
