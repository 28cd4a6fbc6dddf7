#include "filesystem/WorkingFolder.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace chromamatch {

TEST(WorkingFolder, ANameWithoutAFolderButDotLiesInIt)
{
    struct Case {
        const char* name;
        bool inWorkingFolder;
    };
    const Case cases[] = {
        {"data.txt", true},
        {"./data.txt", true},
        {"", true},
        {"../data.txt", false},
        {"./sub/data.txt", false},
        {"sub/data.txt", false},
        {"/data.txt", false},
        {".hidden/data.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InWorkingFolder(c.name), c.inWorkingFolder);
    }
}

TEST(WorkingFolder, IsRemovedOnlyOnceItsFolderIsGone)
{
    TemporaryDirectory dir;
    struct BackToStart {
        std::filesystem::path previous = std::filesystem::current_path();
        ~BackToStart() { std::filesystem::current_path(previous); }
    } backToStart;
    const std::filesystem::path session = dir.Path() / "session";
    std::filesystem::create_directory(session);
    std::filesystem::current_path(session);
    EXPECT_FALSE(WorkingFolderIsRemoved());

    std::filesystem::remove(session);
    EXPECT_TRUE(WorkingFolderIsRemoved());
    // A new folder of the same name is not the one this process stands in.
    std::filesystem::create_directory(session);
    EXPECT_TRUE(WorkingFolderIsRemoved());
}

}  // namespace chromamatch
