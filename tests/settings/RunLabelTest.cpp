#include "settings/RunLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace chromamatch {

TEST(RunLabel, TakesOnlyTheSafeCharacters)
{
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"letters and digits", "AB12", true},
        {"dot, underscore and dash inside", "s3_day-2.b", true},
        {"one character", "x", true},
        {"64 characters", std::string(64, 'a'), true},
        {"65 characters", std::string(65, 'a'), false},
        {"empty", "", false},
        {"a blank", "A B", false},
        {"a slash would make a folder", "a/b", false},
        {"a comma would split the CSV", "a,b", false},
        {"a quote would break the JSON", "a\"b", false},
        {"leading dot: a hidden or parent name", "..", false},
        {"leading dash: an option to a shell tool", "-rf", false},
        {"a letter outside ASCII", "\xc3\xa9va", false},
        {"a control character", "a\tb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsRunLabel(c.text), c.valid);
    }
}

}  // namespace chromamatch
