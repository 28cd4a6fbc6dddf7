#include "system/FileJournal.h"

#include "fakes/WorkingDirectory.h"
#include "report/JournalFormat.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace std::chrono;

namespace chromamatch {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

const UtcTime RunStart = sys_days{2026y / March / 14} + 9h + 5min + 7s + 250ms;
const char* const FileName = "2026-03-14T090507Z-4711.csv";

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

JournalSample SampleNumber(int n)
{
    return {
        n, Sample{0.25, 0.46, 0.1 * n, 0.45, 0.24, 0.46, 0.01, 1 + n % 32}, 0.3, 0.31, 1, 0, 1, TrialStart{0.2, 0.47}, true};
}

// A journal over a folder, with a clock a second on at every reading and the
// messages for the operator kept.
struct Journal {
    explicit Journal(const std::filesystem::path& folder)
        : file(
              folder.string(), RunStart, 4711, [this](const std::string& m) { told.push_back(m); },
              [this] { return RunStart + seconds(++readings); })
    {}
    std::vector<std::string> told;
    int readings = 0;
    FileJournal file;
};

// A tmpfs of the given size at a fresh folder, unmounted at the end; only
// root may mount one.
struct SmallFileSystem {
    explicit SmallFileSystem(const std::filesystem::path& at, const char* options) : path(at)
    {
        std::filesystem::create_directory(path);
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, options) == 0;
        error = errno;
    }
    ~SmallFileSystem()
    {
        if (mounted)
            ::umount2(path.c_str(), MNT_DETACH);
    }
    std::filesystem::path path;
    bool mounted;
    int error;
};

}  // namespace

TEST(JournalFolder, FollowsTheSettingThenTheXdgDataHomeThenHome)
{
    struct Case {
        const char* name;
        std::string chosen;  // the journal_dir setting
        std::map<std::string, std::string> environment;
        const char* folder;
    };
    const Case cases[] = {
        {"the setting first", "/lab/j", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/lab/j"},
        {"XDG_DATA_HOME", "", {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/chromamatch/journal"},
        {"a relative XDG_DATA_HOME is not used", "", {{"XDG_DATA_HOME", "data"}, {"HOME", "/h"}},
            "/h/.local/share/chromamatch/journal"},
        {"the program's own variable is not read here", "", {{"CHROMAMATCH_JOURNAL_DIR", "/lab/j"}, {"HOME", "/h"}},
            "/h/.local/share/chromamatch/journal"},
        {"nothing set", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(JournalFolder(c.chosen, lookup), c.folder);
    }
}

TEST(FileJournal, EachRowIsOnDiskWhenTheCallReturns)
{
    ScopedWorkingDirectory directory;
    const auto folder = directory.Path() / "data/chromamatch/journal";
    Journal journal(folder);
    journal.file.Open();
    EXPECT_EQ(journal.file.Path(), (folder / FileName).string());
    EXPECT_EQ(ReadAll(folder / FileName), std::string(JournalHeader()) + "\r\n");
    // New folders are the user's own.
    EXPECT_EQ(std::filesystem::status(directory.Path() / "data").permissions(), std::filesystem::perms::owner_all);

    journal.file.AppendSample(SampleNumber(1));
    journal.file.AppendPresetStore({7, {0.2, 0.45, 0.03}, 1});
    journal.file.AppendSample(SampleNumber(2));
    const ParsedJournal read = ParseJournal(ReadAll(folder / FileName));
    ASSERT_THAT(read.rows, SizeIs(3));
    EXPECT_EQ(read.rows[0].runStart, RunStart);
    EXPECT_EQ(read.rows[0].time, RunStart + 1s);
    EXPECT_EQ(std::get<JournalSample>(read.rows[0].event).sample.chosenU, 0.1);
    EXPECT_EQ(std::get<JournalPresetStore>(read.rows[1].event).slot, 7);
    EXPECT_EQ(read.rows[2].time, RunStart + 3s);
    EXPECT_THAT(journal.told, IsEmpty());
}

TEST(FileJournal, JournalsAreTheUsersOwnWhateverTheUmaskAndTheFolder)
{
    // The most permissive umask, so that only the program's own modes count.
    struct ScopedUmask {
        mode_t previous = ::umask(0);
        ~ScopedUmask() { ::umask(previous); }
    } umaskZero;
    using std::filesystem::perms;
    ScopedWorkingDirectory directory;
    const auto made = directory.Path() / "data/chromamatch/journal";
    const auto shared = directory.Path() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, perms::all);
    // A name taken by another run's journal: the numbered one is made too.
    std::ofstream(shared / FileName) << "another run's rows\r\n";

    for (const std::filesystem::path& folder : {made, shared}) {
        SCOPED_TRACE(folder);
        Journal journal(folder);
        journal.file.Open();
        journal.file.AppendSample(SampleNumber(1));
        ASSERT_THAT(journal.told, IsEmpty());
        EXPECT_EQ(std::filesystem::status(journal.file.Path()).permissions(), perms::owner_read | perms::owner_write);
    }
    for (const auto& folder : {directory.Path() / "data", directory.Path() / "data/chromamatch", made})
        EXPECT_EQ(std::filesystem::status(folder).permissions(), perms::owner_all) << folder;
    // A folder the lab chose keeps its own permissions.
    EXPECT_EQ(std::filesystem::status(shared).permissions(), perms::all);
}

// Each folder sync as the journal asked for it: the folder, relative to the
// test's directory, and the names that stood in it then.
struct SyncRecord {
    std::string folder;
    std::set<std::string> entries;
    bool operator==(const SyncRecord&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const SyncRecord& r)
    {
        out << r.folder << " {";
        for (const std::string& entry : r.entries)
            out << ' ' << entry;
        return out << " }";
    }
};

struct RecordingFolderSync {
    std::filesystem::path base;
    int failures = 0;  // the first calls that fail, with EIO
    std::vector<SyncRecord> syncs;
    int operator()(const std::string& folder)
    {
        SyncRecord record{std::filesystem::relative(folder, base).string(), {}};
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            record.entries.insert(entry.path().filename().string());
        syncs.push_back(record);
        return failures-- > 0 ? EIO : 0;
    }
};

TEST(FileJournal, EveryNewFolderAndTheFileAreSyncedIntoTheirParentsOnceMade)
{
    // The journal goes to data/chromamatch/journal under the test's
    // directory; `existing` are made beforehand. A sync is due in the parent
    // of each folder the journal made, after the mkdir, and in the journal's
    // folder after the file is created: otherwise a power cut may take the
    // journal's name with a folder above it.
    struct Case {
        const char* name;
        std::vector<std::string> existing;
        std::vector<SyncRecord> syncs;
    };
    const Case cases[] = {
        {"every folder new", {},
            {{".", {"data"}}, {"data", {"chromamatch"}}, {"data/chromamatch", {"journal"}},
                {"data/chromamatch/journal", {FileName}}}},
        {"the top folder there", {"data"},
            {{"data", {"chromamatch"}}, {"data/chromamatch", {"journal"}}, {"data/chromamatch/journal", {FileName}}}},
        {"every folder there", {"data/chromamatch/journal"}, {{"data/chromamatch/journal", {FileName}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkingDirectory directory;
        for (const std::string& folder : c.existing)
            std::filesystem::create_directories(directory.Path() / folder);
        RecordingFolderSync sync{directory.Path()};
        std::vector<std::string> told;
        FileJournal journal((directory.Path() / "data/chromamatch/journal").string(), RunStart, 4711,
            [&](const std::string& m) { told.push_back(m); }, FileJournal::SystemNow, {}, std::ref(sync));
        journal.Open();
        EXPECT_THAT(sync.syncs, ElementsAreArray(c.syncs));
        EXPECT_TRUE(journal.UpToDate());
        EXPECT_THAT(told, IsEmpty());
    }
}

TEST(FileJournal, AFolderSyncThatFailsIsToldAndTriedAgainWithTheNextRow)
{
    ScopedWorkingDirectory directory;
    RecordingFolderSync sync{directory.Path(), 1};
    std::vector<std::string> told;
    const auto folder = directory.Path() / "data/journal";
    FileJournal journal(
        folder.string(), RunStart, 4711, [&](const std::string& m) { told.push_back(m); }, FileJournal::SystemNow, {},
        std::ref(sync));
    journal.Open();
    ASSERT_THAT(told, SizeIs(1));
    EXPECT_THAT(told[0],
        HasSubstr("The journal " + (folder / FileName).string() + " cannot be created: " + std::strerror(EIO)));
    EXPECT_FALSE(journal.UpToDate()) << "a name not on the disk leaves the journal behind";

    // The failed sync is the first one due; the folders exist by now, so only
    // what was noted when they were made says it is still due.
    journal.AppendSample(SampleNumber(1));
    const std::vector<SyncRecord> expected = {
        {".", {"data"}}, {".", {"data"}}, {"data", {"journal"}}, {"data/journal", {FileName}}};
    EXPECT_THAT(sync.syncs, ElementsAreArray(expected));
    EXPECT_TRUE(journal.UpToDate());
    EXPECT_THAT(ParseJournal(ReadAll(folder / FileName)).rows, SizeIs(1));
    EXPECT_THAT(told, SizeIs(1));
}

TEST(FileJournal, NeverWritesOverAnotherRunsJournal)
{
    ScopedWorkingDirectory directory;
    std::ofstream(directory.Path() / FileName) << "another run's rows\r\n";
    Journal journal(directory.Path());
    journal.file.Open();
    journal.file.AppendSample(SampleNumber(1));
    EXPECT_EQ(ReadAll(directory.Path() / FileName), "another run's rows\r\n");
    EXPECT_EQ(journal.file.Path(), (directory.Path() / "2026-03-14T090507Z-4711-2.csv").string());
    EXPECT_THAT(ParseJournal(ReadAll(journal.file.Path())).rows, SizeIs(1));
}

TEST(FileJournal, AFolderThatCannotBeMadeIsToldOnceAndTheRowsWaitForIt)
{
    ScopedWorkingDirectory directory;
    // A file where the folder should be: refused for root too.
    std::ofstream(directory.Path() / "home") << "not a folder";
    const auto folder = directory.Path() / "home/journal";
    Journal journal(folder);
    journal.file.Open();
    journal.file.AppendSample(SampleNumber(1));
    journal.file.AppendSample(SampleNumber(2));
    ASSERT_THAT(journal.told, SizeIs(1));
    EXPECT_THAT(journal.told[0],
        HasSubstr("The journal " + (folder / FileName).string() + " cannot be created: " + std::strerror(ENOTDIR)));
    EXPECT_THAT(journal.told[0], HasSubstr("F4 writes data.txt"));
    EXPECT_FALSE(journal.file.UpToDate()) << "rows wait in memory";

    // Once the folder can be made, the next row brings every row before it.
    std::filesystem::remove(directory.Path() / "home");
    journal.file.AppendSample(SampleNumber(3));
    const ParsedJournal read = ParseJournal(ReadAll(folder / FileName));
    ASSERT_THAT(read.rows, SizeIs(3));
    EXPECT_EQ(std::get<JournalSample>(read.rows[2].event).number, 3);
    EXPECT_TRUE(journal.file.UpToDate());
    EXPECT_THAT(journal.told, SizeIs(1));
}

TEST(FileJournal, AReadOnlyFileSystemIsToldOnce)
{
    ScopedWorkingDirectory directory;
    SmallFileSystem readOnly(directory.Path() / "ro", "size=64k");
    if (!readOnly.mounted)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(readOnly.error) << "); needs root";
    ASSERT_EQ(::mount(nullptr, readOnly.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    Journal journal(readOnly.path / "journal");
    journal.file.Open();
    for (int n = 1; n <= 3; ++n)
        journal.file.AppendSample(SampleNumber(n));
    ASSERT_THAT(journal.told, SizeIs(1));
    EXPECT_THAT(journal.told[0], HasSubstr(std::string("cannot be created: ") + std::strerror(EROFS)));
}

TEST(FileJournal, AFullFileSystemIsToldOnceAndKeepsOnlyWholeRows)
{
    ScopedWorkingDirectory directory;
    SmallFileSystem small(directory.Path() / "small", "size=8k");
    if (!small.mounted)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(small.error) << "); needs root";
    // One of the two pages taken, so the journal fills its own page.
    std::ofstream(small.path / "filler", std::ios::binary) << std::string(4096, 'x');
    Journal journal(small.path);
    journal.file.Open();
    int number = 0;
    while (journal.told.empty() && number < 100)
        journal.file.AppendSample(SampleNumber(++number));
    ASSERT_THAT(journal.told, SizeIs(1)) << "the tmpfs did not fill up";
    EXPECT_THAT(journal.told[0], HasSubstr(journal.file.Path() + " cannot be written: " + std::strerror(ENOSPC)));
    const int failedAt = number;
    journal.file.AppendSample(SampleNumber(++number));
    journal.file.AppendPresetStore({2, {0.3, 0.4, 0.02}, number});
    EXPECT_THAT(journal.told, SizeIs(1));

    // What is on disk reads as whole rows, the failed ones not among them.
    const ParsedJournal full = ParseJournal(ReadAll(journal.file.Path()));
    EXPECT_EQ(full.droppedTornLine, 0);
    EXPECT_THAT(full.rows, SizeIs(failedAt - 1));

    // Space freed: the next row brings the waiting ones, in order, no gap.
    std::filesystem::remove(small.path / "filler");
    journal.file.AppendSample(SampleNumber(++number));
    const ParsedJournal after = ParseJournal(ReadAll(journal.file.Path()));
    ASSERT_THAT(after.rows, SizeIs(number + 1));
    EXPECT_EQ(std::get<JournalSample>(after.rows.back().event).number, number);
    EXPECT_EQ(std::get<JournalPresetStore>(after.rows[number - 1].event).slot, 2);
    EXPECT_THAT(journal.told, SizeIs(1));
}

TEST(FileJournal, NoFolderAtAllIsToldOnce)
{
    std::vector<std::string> told;
    FileJournal journal("", RunStart, 4711, [&](const std::string& m) { told.push_back(m); });
    journal.Open();
    journal.AppendSample(SampleNumber(1));
    ASSERT_THAT(told, SizeIs(1));
    EXPECT_THAT(told[0], HasSubstr("CHROMAMATCH_JOURNAL_DIR"));
}

}  // namespace chromamatch
