#include "filesystem/TemporaryFiles.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace chromamatch {

namespace {

TEST(TemporaryFiles, NamesOfATargetsTemporaryFiles)
{
    EXPECT_EQ(TemporaryFileName("data.txt", "0123456789abcdef"), ".data.txt.0123456789abcdef.tmp");

    struct Case {
        const char* entry;
        const char* target;
        bool matches;
    };
    const Case cases[] = {
        {".data.txt.0123456789abcdef.tmp", "data.txt", true},
        {".asvdata.txt.0123456789abcdef.tmp", "asvdata.txt", true},
        {".asvdata.txt.0123456789abcdef.tmp", "data.txt", false},
        {".data.txt.0123456789ABCDEF.tmp", "data.txt", false},
        {".data.txt.0123456789abcde.tmp", "data.txt", false},
        {".data.txt.0123456789abcdef0.tmp", "data.txt", false},
        {".data.txt.0123456789abcdeg.tmp", "data.txt", false},
        {".data.txt.0123456789abcdef.tmpx", "data.txt", false},
        {"data.txt.0123456789abcdef.tmp", "data.txt", false},
        {".data.txtx0123456789abcdef.tmp", "data.txt", false},
        {"data.txt", "data.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(IsTemporaryFileOf(c.entry, c.target), c.matches);
    }
}

TEST(TemporaryFiles, OnlyTheTargetsOwnFilesOlderThanAMinuteAreRemoved)
{
    TemporaryDirectory dir;
    struct Entry {
        const char* name;
        std::chrono::seconds age;
        bool kept;
    };
    const Entry files[] = {
        {".data.txt.0123456789abcdef.tmp", std::chrono::minutes(2), false},
        {".data.txt.1111111111111111.tmp", std::chrono::hours(24 * 400), false},
        {".data.txt.2222222222222222.tmp", std::chrono::seconds(50), true},
        {".data.txt.3333333333333333.tmp", std::chrono::seconds(-3600), true},  // a clock set back
        {".asvdata.txt.0123456789abcdef.tmp", std::chrono::minutes(2), true},  // another target's
        {".data.txt.report.tmp", std::chrono::minutes(2), true},  // not our naming
        {"data.txt", std::chrono::minutes(2), true},
    };
    for (const Entry& f : files) {
        WriteBytes(dir / f.name, "x");
        SetAge(dir / f.name, f.age);
    }
    // Neither a folder nor a link of a matching name is ours to remove.
    ASSERT_TRUE(std::filesystem::create_directory(dir / ".data.txt.4444444444444444.tmp"));
    SetAge(dir / ".data.txt.4444444444444444.tmp", std::chrono::minutes(2));
    std::filesystem::create_symlink("data.txt", dir / ".data.txt.5555555555555555.tmp");
    SetAge(dir / ".data.txt.5555555555555555.tmp", std::chrono::minutes(2));

    RemoveStaleTemporaryFiles(dir.Path().string(), "data.txt");

    std::set<std::string> expected{".data.txt.4444444444444444.tmp", ".data.txt.5555555555555555.tmp"};
    for (const Entry& f : files)
        if (f.kept)
            expected.insert(f.name);
    EXPECT_EQ(dir.Entries(), expected);
}

}  // namespace

}  // namespace chromamatch
