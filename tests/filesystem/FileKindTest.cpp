#include "filesystem/FileKind.h"
#include "filesystem/SameFile.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace chromamatch {

TEST(FileKind, OfWhatTheNameLeadsTo)
{
    TemporaryDirectory dir;
    WriteBytes(dir / "plain", "x");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("plain", dir / "link");
    std::filesystem::create_symlink("gone", dir / "dangling");
    struct Case {
        const char* name;
        std::string path;
        FileKind kind;
        int error;
    };
    const Case cases[] = {
        {"regular file", dir / "plain", FileKind::Regular, 0},
        {"link to a regular file", dir / "link", FileKind::Regular, 0},
        {"folder", dir.Path().string(), FileKind::Directory, 0},
        {"character device", "/dev/null", FileKind::CharacterDevice, 0},
        {"named pipe, not opened", dir / "pipe", FileKind::NamedPipe, 0},
        {"no file", dir / "missing", FileKind::Missing, 0},
        {"dangling link", dir / "dangling", FileKind::Missing, 0},
        {"a file taken for a folder", dir / "plain/below", FileKind::Missing, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileKindOrError found = KindOfFile(c.path);
        EXPECT_EQ(found.kind, c.kind);
        EXPECT_EQ(found.error, c.error);
    }
}

TEST(SameFile, WhenBothNamesLeadToOneFile)
{
    TemporaryDirectory dir;
    WriteBytes(dir / "a", "x");
    WriteBytes(dir / "b", "x");
    std::filesystem::create_symlink("a", dir / "link");
    std::filesystem::create_hard_link(dir / "a", dir / "hard");
    struct Case {
        const char* name;
        std::string first;
        std::string second;
        bool same;
    };
    const Case cases[] = {
        {"one name", dir / "a", dir / "a", true},
        {"another spelling", dir / "a", dir / "./a", true},
        {"symbolic link", dir / "a", dir / "link", true},
        {"hard link", dir / "hard", dir / "a", true},
        {"equal content, two files", dir / "a", dir / "b", false},
        {"one missing", dir / "a", dir / "missing", false},
        {"both missing", dir / "missing", dir / "missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameFile(c.first, c.second), c.same);
    }
}

}  // namespace chromamatch
