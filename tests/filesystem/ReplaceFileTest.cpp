#include "filesystem/ReplaceFile.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace chromamatch {

namespace {

const std::string PreviousReport = "2005-03-14 9:05:07\r\nsorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.\r\n";

// A full report's size, about 150 kB.
std::string LargeReport() { return std::string(1037 * 142, '7'); }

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

class ReplaceFileTest : public ::testing::TestWithParam<Staging> {
protected:
    TemporaryDirectory dir;
    std::string target = dir / "data.txt";
};

}  // namespace

void PrintTo(Staging staging, std::ostream* out)
{
    *out << (staging == Staging::Automatic ? "Automatic" : "NamedFile");
}

INSTANTIATE_TEST_SUITE_P(Staging, ReplaceFileTest, ::testing::Values(Staging::Automatic, Staging::NamedFile),
    [](const auto& info) { return info.param == Staging::Automatic ? "Automatic" : "NamedFile"; });

TEST_P(ReplaceFileTest, ReplacesTheWholeFileWithTheBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"shorter text", "a\r\n\r\nb c\r\n"},
        {"bytes as they are, a NUL too", std::string("\0\xff\n", 3)},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(target, std::string(5000, 'x'));
        EXPECT_EQ(ReplaceFile(target, c.bytes, GetParam()), 0);
        EXPECT_EQ(ReadBytes(target), c.bytes);
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"data.txt"});
    }
}

TEST_P(ReplaceFileTest, KeepsPermissionBitsAndOwnerOfAReplacedFile)
{
    ASSERT_EQ(ReplaceFile(target, "new", GetParam()), 0);
    EXPECT_EQ(Permissions(target), 0666 & ~CurrentUmask()) << "a new file is created as by open(O_CREAT, 0666)";
    for (mode_t mode : {0640, 0600, 0664, 0200}) {
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        ASSERT_EQ(ReplaceFile(target, "again", GetParam(), 0600), 0);
        EXPECT_EQ(Permissions(target), mode) << "the new file's mode is for new files only";
        EXPECT_EQ(ReadBytes(target), "again");
    }
    if (::geteuid() == 0) {
        // Root replacing a user's report gives it back to that user.
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
        ASSERT_EQ(ReplaceFile(target, "owned", GetParam()), 0);
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 4322u);
    }
}

TEST_P(ReplaceFileTest, ANewFileHasTheModeAskedForLessTheUmask)
{
    const std::string record = dir / "run.json";
    ASSERT_EQ(ReplaceFile(record, "{}", GetParam(), 0600), 0);
    EXPECT_EQ(Permissions(record), 0600 & ~CurrentUmask());
    EXPECT_EQ(ReadBytes(record), "{}");
}

TEST_P(ReplaceFileTest, RefusedTargetsStayUnchanged)
{
    struct Case {
        const char* name;
        std::string path;
        int error;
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
        {"read-only file, also for root", readOnly, EACCES},
        {"no write bit, even with execute", noWriteBits, EACCES},
        {"directory where the file should be", dir / "folder.txt", EISDIR},
        {"missing directory", dir / "missing/data.txt", ENOENT},
        {"file used as a directory", plainFile + "/data.txt", ENOTDIR},
        {"name too long", dir / std::string(300, 'n'), ENAMETOOLONG},
        {"empty name", "", ENOENT},
    };
    const std::set<std::string> before = dir.Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceFile(c.path, "new report", GetParam()), c.error);
        EXPECT_EQ(dir.Entries(), before) << "a temporary file was left behind";
    }
    EXPECT_EQ(ReadBytes(readOnly), PreviousReport);
    EXPECT_EQ(Permissions(readOnly), 0444);
    EXPECT_EQ(ReadBytes(noWriteBits), PreviousReport);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.txt"));
}

TEST_P(ReplaceFileTest, RemovesItsOwnTemporaryFilesOlderThanAMinuteBeforeWriting)
{
    const std::string stale = ".data.txt.0123456789abcdef.tmp";
    const std::string fresh = ".data.txt.fedcba9876543210.tmp";
    const std::string otherReports = ".asvdata.txt.0123456789abcdef.tmp";
    for (const std::string& name : {stale, fresh, otherReports}) {
        WriteBytes(dir / name, PreviousReport);
        SetAge(dir / name, name == fresh ? std::chrono::seconds(30) : std::chrono::minutes(5));
    }
    ASSERT_EQ(ReplaceFile(target, "new", GetParam()), 0);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"data.txt", fresh, otherReports}));
}

TEST_P(ReplaceFileTest, WritesThroughASymbolicLink)
{
    ASSERT_TRUE(std::filesystem::create_directory(dir / "store"));
    const std::string real = dir / "store/real.txt";
    WriteBytes(real, PreviousReport);
    std::filesystem::create_symlink("store/real.txt", target);

    ASSERT_EQ(ReplaceFile(target, "through", GetParam()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(target));
    EXPECT_EQ(ReadBytes(real), "through");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"data.txt", "store"}));
    EXPECT_EQ(std::filesystem::directory_iterator(dir / "store")->path().filename(), "real.txt");

    std::filesystem::remove(real);
    EXPECT_EQ(ReplaceFile(target, "lost", GetParam()), ENOENT);
    EXPECT_TRUE(std::filesystem::is_symlink(target));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "store"));
}

TEST_P(ReplaceFileTest, FullFileSystemKeepsThePreviousReport)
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
    ASSERT_EQ(ReplaceFile(report, PreviousReport, GetParam()), 0);
    ASSERT_EQ(ReadBytes(report), PreviousReport);

    EXPECT_EQ(ReplaceFile(report, LargeReport(), GetParam()), ENOSPC);
    EXPECT_EQ(ReadBytes(report), PreviousReport);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"asvdata.txt"});
}

TEST_P(ReplaceFileTest, FileSizeLimitFailsTheWriteAndKeepsThePreviousReport)
{
    WriteBytes(target, PreviousReport);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The write beyond 4 kB fails with EFBIG once SIGXFSZ is ignored.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(ReplaceFile(target, LargeReport(), GetParam()) == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw no EFBIG";
    EXPECT_EQ(ReadBytes(target), PreviousReport);
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"data.txt"});
}

TEST_P(ReplaceFileTest, KilledPartWayKeepsThePreviousReport)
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
        static_cast<void>(ReplaceFile(target, LargeReport(), GetParam()));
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
