#include "system/FileJournal.h"
#include "system/JournalFileModes.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

namespace chromamatch {

namespace {

const UtcTime RunStart = sys_days{2026y / March / 14} + 9h + 5min + 7s;

// A group of this process other than its own: one it may give its files.
// Root may give any.
std::optional<gid_t> AnotherGroup()
{
    if (::geteuid() == 0)
        return ::getegid() + 4242;
    std::vector<gid_t> groups(size_t(::getgroups(0, nullptr)));
    groups.resize(size_t(::getgroups(int(groups.size()), groups.data())));
    for (const gid_t group : groups)
        if (group != ::getegid())
            return group;
    return std::nullopt;
}

struct StatusOf {
    explicit StatusOf(const std::string& path) { ::stat(path.c_str(), &status); }
    mode_t Mode() const { return status.st_mode & 07777; }
    struct stat status {};
};

TEST(JournalPermissions, TheJournalIsPrivateOrTheFolderGroupsWhateverTheUmask)
{
    const std::optional<gid_t> group = AnotherGroup();
    if (!group)
        GTEST_SKIP() << "this account is in no group but its own";
    struct ScopedUmask {
        // The strictest a lab account might have: it would take the group's read.
        mode_t previous = ::umask(077);
        ~ScopedUmask() { ::umask(previous); }
    } strict;

    const struct {
        const char* name;
        JournalPermissions permissions;
        mode_t folderMode;  // the lab's folder, in the other group
        mode_t fileMode;
        bool folderGroup;  // the file is in the folder's group
    } cases[] = {
        {"private by default, even in a shared setgid folder", JournalPermissions::Private, 02770, 0600, true},
        {"group in a setgid folder", JournalPermissions::Group, 02770, 0640, true},
        {"group in a folder without setgid takes the folder's group", JournalPermissions::Group, 0770, 0640, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        const std::string folder = directory / "shared";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), uid_t(-1), *group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        std::vector<std::string> told;
        FileJournal journal(folder, RunStart, 4711, [&](const std::string& m) { told.push_back(m); });
        journal.SetPermissions(c.permissions);
        journal.Open();
        EXPECT_TRUE(told.empty()) << told.front();
        const StatusOf file(journal.Path());
        EXPECT_EQ(file.Mode(), c.fileMode) << std::oct << file.Mode();
        if (c.folderGroup) {
            EXPECT_EQ(file.status.st_gid, *group);
        }
    }
}

TEST(JournalPermissions, FoldersTheJournalMakesAreOpenToTheGroupOnlyWhenAsked)
{
    for (const auto& [permissions, mode] :
        {std::pair{JournalPermissions::Private, mode_t(0700)}, std::pair{JournalPermissions::Group, mode_t(0750)}}) {
        TemporaryDirectory directory;
        const std::string folder = directory / "data/journal";
        FileJournal journal(folder, RunStart, 4711, [](const std::string&) {});
        journal.SetPermissions(permissions);
        journal.Open();
        EXPECT_EQ(StatusOf(directory / "data").Mode(), mode);
        EXPECT_EQ(StatusOf(folder).Mode(), mode);
    }
}

// The run's record is written apart (as a temporary file renamed into place)
// and then given the journal's permissions.
TEST(JournalPermissions, AFileWrittenElsewhereIsGivenTheSameModeAndGroup)
{
    const std::optional<gid_t> group = AnotherGroup();
    if (!group)
        GTEST_SKIP() << "this account is in no group but its own";
    TemporaryDirectory directory;
    ASSERT_EQ(::chown(directory.Path().c_str(), uid_t(-1), *group), 0);
    const std::string record = directory / "run.json";
    const int descriptor = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(ApplyJournalPermissions(descriptor, directory.Path().string(), JournalPermissions::Group), 0);
    ::close(descriptor);
    EXPECT_EQ(StatusOf(record).Mode(), mode_t(0640));
    EXPECT_EQ(StatusOf(record).status.st_gid, *group);
}

}  // namespace

}  // namespace chromamatch
