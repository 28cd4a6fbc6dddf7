#include "report/SaveLines.h"

#include "fakes/TemporaryDirectory.h"
#include "report/IoError.h"

#include <gtest/gtest.h>

#include <optional>

namespace chromamatch {

namespace {

// The IoError that SaveLines throws, or none.
std::optional<IoError> SaveError(const std::string& path, const std::vector<std::string>& lines)
{
    try {
        SaveLines(path, lines);
    } catch (const IoError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace

TEST(SaveLines, EndsEveryLineWithCrLfAndReplacesTheWholeFile)
{
    TemporaryDirectory dir;
    const std::string target = dir / "data.txt";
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
        SaveLines(target, c.lines);
        EXPECT_EQ(ReadBytes(target), c.bytes);
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"data.txt"});
    }
}

// The operating system's causes in the report's words, naming the file as
// the caller did.
TEST(SaveLines, ARefusedFileIsAnIoErrorThatNamesIt)
{
    TemporaryDirectory dir;
    const std::string readOnly = dir / "readonly.txt";
    WriteBytes(readOnly, "previous\r\n");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir / "folder.txt"));
    const std::string plainFile = dir / "plain";
    WriteBytes(plainFile, "previous\r\n");
    struct Case {
        const char* name;
        std::string path;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"read-only file", readOnly, IoError::FileAccessDenied, "File access denied"},
        {"directory where the file should be", dir / "folder.txt", IoError::FileAccessDenied, "File access denied"},
        {"missing directory", dir / "missing/data.txt", IoError::FileNotFound, "File not found"},
        {"file used as a directory", plainFile + "/data.txt", IoError::InvalidFilename, "Invalid filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<IoError> error = SaveError(c.path, {"new", "report"});
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), c.code);
        EXPECT_STREQ(error->what(), c.message);
        EXPECT_EQ(error->fileName(), c.path);
    }
    EXPECT_EQ(ReadBytes(readOnly), "previous\r\n");
}

// The working folder removed under a running program (the folder of a
// session deleted from another terminal): each report says so, whatever
// operation failed first.
TEST(SaveLines, AReportInARemovedWorkingFolderNamesThatCause)
{
    TemporaryDirectory dir;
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
        const std::optional<IoError> error = SaveError(name, {"lost"});
        ASSERT_TRUE(error.has_value());
        EXPECT_STREQ(error->what(), "The working folder no longer exists");
        EXPECT_EQ(error->fileName(), name);
    }
    // A file named by a path elsewhere is not about the working folder.
    const std::string elsewhere = dir / "data.txt";
    EXPECT_FALSE(SaveError(elsewhere, {"kept"}).has_value());
    EXPECT_EQ(ReadBytes(elsewhere), "kept\r\n");
    const std::optional<IoError> missing = SaveError(dir / "missing/data.txt", {"lost"});
    ASSERT_TRUE(missing.has_value());
    EXPECT_STREQ(missing->what(), "File not found");
}

}  // namespace chromamatch
