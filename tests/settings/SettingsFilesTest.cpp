#include "settings/EffectiveSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace chromamatch {

TEST(SettingsFiles, FollowTheXdgBaseDirectories)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<std::string> files;  // least important first
    };
    const Case cases[] = {
        {"defaults", {{"HOME", "/home/ann"}},
            {"/etc/xdg/chromamatch/chromamatch.conf", "/home/ann/.config/chromamatch/chromamatch.conf"}},
        {"XDG_CONFIG_HOME", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}},
            {"/etc/xdg/chromamatch/chromamatch.conf", "/cfg/chromamatch/chromamatch.conf"}},
        {"a relative XDG_CONFIG_HOME is ignored", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "cfg"}},
            {"/etc/xdg/chromamatch/chromamatch.conf", "/home/ann/.config/chromamatch/chromamatch.conf"}},
        {"XDG_CONFIG_DIRS, the first the most important", {{"XDG_CONFIG_DIRS", "/lab:relative:/site"}},
            {"/site/chromamatch/chromamatch.conf", "/lab/chromamatch/chromamatch.conf"}},
        {"no HOME: the lab's file only", {}, {"/etc/xdg/chromamatch/chromamatch.conf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto environment = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_THAT(SettingsFiles(environment), ::testing::ElementsAreArray(c.files));
    }
}

}  // namespace chromamatch
