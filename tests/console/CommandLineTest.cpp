#include "console/CommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace chromamatch {

namespace {

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    std::optional<int> status;  // nothing: the program goes on to start
    std::string out;  // the start of standard output
    std::string err;  // text standard error must hold
};

const CommandLineCase commandLineCases[] = {
    {"no arguments start the program", {}, std::nullopt, "", ""},
    {"Qt's platform option is left to Qt", {"-platform", "offscreen"}, std::nullopt, "", ""},
    {"Qt takes its options with two dashes too", {"--platform", "offscreen"}, std::nullopt, "", ""},
    {"Qt's flags and joined options", {"-reverse", "-style=fusion", "-stylesheet=a.qss"}, std::nullopt, "", ""},
    {"X11's options are left to Qt", {"-display", ":1", "-geometry", "800x600", "-nograb"}, std::nullopt, "", ""},
    // Qt takes the word after -platform as its value, whatever it looks like.
    {"a value that looks like an option is a value", {"-platform", "--help"}, std::nullopt, "", ""},
    {"help", {"--help"}, 0, "Usage: chromamatch ", ""},
    {"short help", {"-h"}, 0, "Usage: chromamatch ", ""},
    {"help after a Qt option", {"-platform", "xcb", "--help"}, 0, "Usage: chromamatch ", ""},
    {"version", {"--version"}, 0, "chromamatch 9.8.7\n", ""},
    {"the first request counts", {"--version", "--bogus"}, 0, "chromamatch 9.8.7\n", ""},
    {"an unknown option", {"--bogus"}, ConsoleExitUsage, "",
        "chromamatch: unknown option --bogus\nUsage: chromamatch "},
    {"an unknown option before help", {"--bogus", "--help"}, ConsoleExitUsage, "", "unknown option --bogus"},
    {"a file name", {"data.txt"}, ConsoleExitUsage, "", "unexpected argument data.txt"},
    {"a lone dash", {"-"}, ConsoleExitUsage, "", "unexpected argument -"},
    {"a lone double dash", {"--"}, ConsoleExitUsage, "", "unknown option --"},
    {"a Qt option without its value", {"-platform"}, ConsoleExitUsage, "", "the option -platform needs a value"},
    {"a prefix of a Qt option", {"-plat", "xcb"}, ConsoleExitUsage, "", "unknown option -plat"},
    {"a joined form of an option that takes none", {"-reverse=yes"}, ConsoleExitUsage, "",
        "unknown option -reverse=yes"},
    {"the console's own options", {"--settings", "--observer", "AB", "-session", "S1"}, std::nullopt, "", ""},
    {"an observer without its label", {"--observer"}, ConsoleExitUsage, "", "the option --observer needs a value"},
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersRefusesOrLetsTheProgramStart)
{
    const CommandLineCase& c = GetParam();
    std::ostringstream out, err;
    EXPECT_EQ(AnswerCommandLine(c.args, "9.8.7", "", out, err), c.status);
    EXPECT_TRUE(out.str().starts_with(c.out)) << out.str();
    if (c.out.empty()) {
        EXPECT_EQ(out.str(), "");
    }
    if (c.err.empty()) {
        EXPECT_EQ(err.str(), "");
    } else {
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
    // A refusal always ends with the usage line and the hint.
    if (c.status == ConsoleExitUsage) {
        EXPECT_TRUE(err.str().ends_with("Try 'chromamatch --help' for more information.\n")) << err.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, ::testing::ValuesIn(commandLineCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(CommandLineOptionsTest, TakesTheConsolesOwnOptionsAndLeavesQtsToQt)
{
    std::ostringstream out, err;
    ConsoleOptions options;
    const std::vector<std::string> args = {
        "-platform", "offscreen", "--observer", "AB", "--session=S1", "-settings", "-reverse", "--ask"};
    EXPECT_EQ(AnswerCommandLine(args, "9.8.7", "", out, err, &options), std::nullopt);
    EXPECT_EQ(options.observer, "AB");
    EXPECT_EQ(options.session, "S1");
    EXPECT_TRUE(options.listSettings);
    EXPECT_TRUE(options.ask);
    // Qt sees -platform offscreen -reverse only.
    EXPECT_EQ(options.taken, (std::vector<std::size_t>{2, 3, 4, 5, 7}));
}

TEST(CommandLineOutputTest, AnAnswerThatCannotBeWrittenIsAFailure)
{
    for (const char* request : {"--help", "--version"}) {
        SCOPED_TRACE(request);
        std::ostringstream out, err;
        out.setstate(std::ios::badbit);  // as std::cout on a full disk
        EXPECT_EQ(AnswerCommandLine({request}, "1", "L\n", out, err), 1);
    }
}

TEST(CommandLineVersionTest, TheLicenceFollowsTheNameAndVersionLine)
{
    std::ostringstream out, err;
    EXPECT_EQ(AnswerCommandLine({"--version"}, "9.8.7", "Copyright line\nLicence line\n", out, err), 0);
    EXPECT_EQ(out.str(), "chromamatch 9.8.7\nCopyright line\nLicence line\n");
    EXPECT_EQ(err.str(), "");
}

TEST(LeftoverArgumentsTest, WhatQtLeftIsRefusedByName)
{
    std::ostringstream err;
    EXPECT_EQ(RefuseLeftoverArguments({}, err), std::nullopt);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(RefuseLeftoverArguments({"-display", ":1"}, err), ConsoleExitUsage);
    EXPECT_TRUE(
        err.str().starts_with("chromamatch: the option -display is not one of this platform's\n"
                              "Usage: chromamatch "))
        << err.str();
}

}  // namespace

}  // namespace chromamatch
