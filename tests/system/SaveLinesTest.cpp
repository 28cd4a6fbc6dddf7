#include "system/SaveLines.h"

#include "fakes/TemporaryDirectory.h"
#include "report/IoError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace chromamatch {

namespace {

const std::string PreviousReport = "2005-03-14 9:05:07\r\nsorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.\r\n";

// Lines of a full report's size, about 150 kB.
std::vector<std::string> LargeReport() { return std::vector<std::string>(1037, std::string(140, '7')); }

// The IoError that SaveLines throws, or none.
std::optional<IoError> SaveError(const std::string& path, const std::vector<std::string>& lines, Staging staging)
{
    try {
        SaveLines(path, lines, staging);
    } catch (const IoError& error) {
        return error;
    }
    return std::nullopt;
}

mode_t Permissions(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

class SaveLinesTest : public ::testing::TestWithParam<Staging> {
protected:
    TemporaryDirectory dir;
    std::string target = dir / "data.txt";
};

}  // namespace

void PrintTo(Staging staging, std::ostream* out)
{
    *out << (staging == Staging::Automatic ? "Automatic" : "NamedFile");
}

INSTANTIATE_TEST_SUITE_P(Staging, SaveLinesTest, ::testing::Values(Staging::Automatic, Staging::NamedFile),
    [](const auto& info) { return info.param == Staging::Automatic ? "Automatic" : "NamedFile"; });

TEST_P(SaveLinesTest, EndsEveryLineWithCrLfAndReplacesTheWholeFile)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* bytes;
    };
    const Case cases[] = {
        {"lines", {"a", "", "b c"}, "a\r\n\r\nb c\r\n"},
        {"trailing blank kept", {"Pres. uw' ", "x"}, "Pres. uw' \r\nx\r\n"},
        {"no lines", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(target, std::string(5000, 'x'));
        SaveLines(target, c.lines, GetParam());
        EXPECT_EQ(ReadBytes(target), c.bytes);
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"data.txt"});
    }
}

TEST_P(SaveLinesTest, KeepsPermissionBitsAndOwnerOfAReplacedFile)
{
    SaveLines(target, {"new"}, GetParam());
    EXPECT_EQ(Permissions(target), 0666 & ~CurrentUmask()) << "a new file is created as by open(O_CREAT, 0666)";
    for (mode_t mode : {0640, 0600, 0664, 0200}) {
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        SaveLines(target, {"again"}, GetParam());
        EXPECT_EQ(Permissions(target), mode);
        EXPECT_EQ(ReadBytes(target), "again\r\n");
    }
    if (::geteuid() == 0) {
        // Root replacing a user's report gives it back to that user.
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
        SaveLines(target, {"owned"}, GetParam());
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4322u);
    }
}

TEST_P(SaveLinesTest, RefusedTargetsStayUnchanged)
{
    struct Case {
        const char* name;
        std::string path;
        int code;
        const char* message;
    };
    const std::string readOnly = dir / "readonly.txt";
    WriteBytes(readOnly, PreviousReport);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string noWriteBits = dir / "nowrite.txt";
    WriteBytes(noWriteBits, PreviousReport);
    ASSERT_EQ(::chmod(noWriteBits.c_str(), 0500), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir / "folder.txt"));
    const std::string plainFile = dir / "plain";
    WriteBytes(plainFile, PreviousReport);

    const Case cases[] = {
        {"read-only file, also for root", readOnly, 5, "File access denied"},
        {"no write bit, even with execute", noWriteBits, 5, "File access denied"},
        {"directory where the file should be", dir / "folder.txt", 5, "File access denied"},
        {"missing directory", dir / "missing/data.txt", 2, "File not found"},
        {"file used as a directory", plainFile + "/data.txt", 3, "Invalid filename"},
        {"name too long", dir / std::string(300, 'n'), 3, "Invalid filename"},
        {"empty name", "", 2, "File not found"},
    };
    const std::set<std::string> before = dir.Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<IoError> error = SaveError(c.path, {"new", "report"}, GetParam());
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), c.code);
        EXPECT_STREQ(error->what(), c.message);
        EXPECT_EQ(error->fileName(), c.path);
        EXPECT_EQ(dir.Entries(), before) << "a temporary file was left behind";
    }
    EXPECT_EQ(ReadBytes(readOnly), PreviousReport);
    EXPECT_EQ(Permissions(readOnly), 0444);
    EXPECT_EQ(ReadBytes(noWriteBits), PreviousReport);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.txt"));
}

// The working folder removed under a running program (the folder of a
// session deleted from another terminal): each report says so, whatever
// operation failed first.
TEST_P(SaveLinesTest, AReportInARemovedWorkingFolderNamesThatCause)
{
    struct BackToStart {
        std::filesystem::path previous = std::filesystem::current_path();
        ~BackToStart() { std::filesystem::current_path(previous); }
    } backToStart;
    const std::filesystem::path removed = dir.Path() / "session";
    std::filesystem::create_directory(removed);
    std::filesystem::current_path(removed);
    std::filesystem::remove(removed);

    for (const char* name : {"data.txt", "./asvdata.txt"}) {
        SCOPED_TRACE(name);
        const std::optional<IoError> error = SaveError(name, {"lost"}, GetParam());
        ASSERT_TRUE(error.has_value());
        EXPECT_STREQ(error->what(), "The working folder no longer exists");
        EXPECT_EQ(error->fileName(), name);
    }
    // A file named by a path elsewhere is not about the working folder.
    const std::string elsewhere = dir / "data.txt";
    EXPECT_FALSE(SaveError(elsewhere, {"kept"}, GetParam()).has_value());
    EXPECT_EQ(ReadBytes(elsewhere), "kept\r\n");
    const std::optional<IoError> missing = SaveError(dir / "missing/data.txt", {"lost"}, GetParam());
    ASSERT_TRUE(missing.has_value());
    EXPECT_STREQ(missing->what(), "File not found");
}

TEST_P(SaveLinesTest, RemovesItsOwnTemporaryFilesOlderThanAMinuteBeforeWriting)
{
    const std::string stale = ".data.txt.0123456789abcdef.tmp";
    const std::string fresh = ".data.txt.fedcba9876543210.tmp";
    const std::string otherReports = ".asvdata.txt.0123456789abcdef.tmp";
    for (const std::string& name : {stale, fresh, otherReports}) {
        WriteBytes(dir / name, PreviousReport);
        SetAge(dir / name, name == fresh ? std::chrono::seconds(30) : std::chrono::minutes(5));
    }
    SaveLines(target, {"new"}, GetParam());
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"data.txt", fresh, otherReports}));
}

TEST_P(SaveLinesTest, WritesThroughASymbolicLink)
{
    ASSERT_TRUE(std::filesystem::create_directory(dir / "store"));
    const std::string real = dir / "store/real.txt";
    WriteBytes(real, PreviousReport);
    std::filesystem::create_symlink("store/real.txt", target);

    SaveLines(target, {"through"}, GetParam());
    EXPECT_TRUE(std::filesystem::is_symlink(target));
    EXPECT_EQ(ReadBytes(real), "through\r\n");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"data.txt", "store"}));
    EXPECT_EQ(std::filesystem::directory_iterator(dir / "store")->path().filename(), "real.txt");

    std::filesystem::remove(real);
    const std::optional<IoError> dangling = SaveError(target, {"lost"}, GetParam());
    ASSERT_TRUE(dangling.has_value());
    EXPECT_EQ(dangling->code(), 2);
    EXPECT_TRUE(std::filesystem::is_symlink(target));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "store"));
}

TEST_P(SaveLinesTest, FullFileSystemKeepsThePreviousReport)
{
    ASSERT_TRUE(std::filesystem::create_directory(dir / "small"));
    const std::string mountPoint = dir / "small";
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a 64 kB tmpfs here (" << std::strerror(errno) << "); needs root";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint};

    const std::string report = mountPoint + "/asvdata.txt";
    SaveLines(report, {"2005-03-14 9:05:07", "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres."}, GetParam());
    ASSERT_EQ(ReadBytes(report), PreviousReport);

    const std::optional<IoError> error = SaveError(report, LargeReport(), GetParam());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), 101);
    EXPECT_STREQ(error->what(), "Disk full");
    EXPECT_EQ(ReadBytes(report), PreviousReport);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"asvdata.txt"});
}

TEST_P(SaveLinesTest, FileSizeLimitFailsTheWriteAndKeepsThePreviousReport)
{
    WriteBytes(target, PreviousReport);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The write beyond 4 kB fails with EFBIG once SIGXFSZ is ignored.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::optional<IoError> error = SaveError(target, LargeReport(), GetParam());
        const bool expected = error && error->code() == EFBIG && std::string(error->what()) == "I/O error 27";
        ::_exit(expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw no IoError \"I/O error 27\"";
    EXPECT_EQ(ReadBytes(target), PreviousReport);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"data.txt"});
}

TEST_P(SaveLinesTest, KilledPartWayKeepsThePreviousReport)
{
    WriteBytes(target, PreviousReport);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ at the write beyond 4 kB ends the process mid-write, with
        // no chance to clean up, as a kill would.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SaveError(target, LargeReport(), GetParam());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(ReadBytes(target), PreviousReport);
    if (GetParam() == Staging::Automatic) {
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"data.txt"})
            << "the unnamed file should vanish with the process";
    } else {
        // A named temporary file cannot be removed by a killed process.
        EXPECT_EQ(dir.Entries().size(), 2u);
    }
}

}  // namespace chromamatch
