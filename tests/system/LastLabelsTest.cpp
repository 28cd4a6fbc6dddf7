#include "system/LastLabels.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace chromamatch {

namespace {

TEST(LastLabels, AreTheAccountsStateByTheXdgRules)
{
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string path;
    } cases[] = {
        {"XDG_STATE_HOME first", {{"XDG_STATE_HOME", "/state"}, {"HOME", "/home/ann"}},
            "/state/chromamatch/last-labels"},
        {"a relative XDG_STATE_HOME is ignored", {{"XDG_STATE_HOME", "state"}, {"HOME", "/home/ann"}},
            "/home/ann/.local/state/chromamatch/last-labels"},
        {"neither: nowhere", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LastLabelsPath(lookup), c.path);
    }
}

TEST(LastLabels, ComeBackAsTheyWereSavedThroughFoldersMadeForThem)
{
    TemporaryDirectory directory;
    const std::string path = directory / "state/chromamatch/last-labels";
    EXPECT_EQ(ReadLastLabels(path), RunLabels{});
    ASSERT_EQ(SaveLastLabels(path, {"AB12", "S3"}), 0);
    EXPECT_EQ(ReadLastLabels(path), (RunLabels{"AB12", "S3"}));
    // The next save replaces them whole, an empty session included.
    ASSERT_EQ(SaveLastLabels(path, {"CD", ""}), 0);
    EXPECT_EQ(ReadLastLabels(path), (RunLabels{"CD", ""}));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path() / "state/chromamatch"), {}), 1);
}

TEST(LastLabels, ALineOfAnotherFormIsSkipped)
{
    TemporaryDirectory directory;
    const std::string path = directory / "last-labels";
    std::ofstream(path) << "# kept by chromamatch\nsession=S9\nobserver\n";
    EXPECT_EQ(ReadLastLabels(path), (RunLabels{"", "S9"}));
}

TEST(LastLabels, AFileThatCannotBeSavedSaysWhy)
{
    TemporaryDirectory directory;
    std::ofstream(directory / "file") << "x";
    EXPECT_EQ(SaveLastLabels(directory / "file/last-labels", {"AB", ""}), ENOTDIR);
    EXPECT_EQ(SaveLastLabels("", {"AB", ""}), ENOENT);
}

}  // namespace

}  // namespace chromamatch
