#include "verify/SpotreadSession.h"
#include "verify/InstrumentError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace chromamatch {
namespace {

using namespace std::chrono_literals;

// The safety bounds of these waits scale with the machine's load, as the
// end-to-end tests' do; none of them is what a test asserts.
int Patience()
{
    const char* given = std::getenv("CHROMAMATCH_E2E_PATIENCE");
    // An unset variable gives 3; non-numeric text reads as 0 through atoi and, like a negative
    // value, also falls back to 3 on the next line.
    const int patience = given ? std::atoi(given) : 3;
    return patience > 0 ? patience : 3;
}

SpotreadCommand StandIn(
    const std::vector<std::string>& environment, std::vector<std::string> arguments = {"-e", "-u", "-v"})
{
    // env(1) puts the stand-in's own settings in its environment and
    // replaces itself with it: the pid stays the stand-in's.
    SpotreadCommand command{"env", environment};
    command.arguments.push_back(STANDIN_SPOTREAD);
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    return command;
}

SpotreadTimeouts Timeouts(std::chrono::milliseconds start = 10s, std::chrono::milliseconds reading = 10s)
{
    // With the default patience of 3, the 10 s bounds become 30 s and the third bound of 200 ms
    // becomes 600 ms.
    return {start * Patience(), reading * Patience(), 200ms * Patience()};
}

// Signal 0 sends nothing and only checks the pid; only ESRCH counts as gone, so a process that
// still exists, even unreaped, does not.
bool Gone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

constexpr char Fixed[] = "STANDIN_SPOTREAD_FIXED=10,13,12";

TEST(SpotreadSession, ReadsTheResultOfEachKeyAndTheInstrumentsFacts)
{
    SpotreadSession session(StandIn({Fixed}), Timeouts(), nullptr);
    session.Start();
    for (int i = 0; i < 3; ++i) {
        const Xyz xyz = session.Read();
        EXPECT_DOUBLE_EQ(xyz.x, 10);
        EXPECT_DOUBLE_EQ(xyz.y, 13);
        EXPECT_DOUBLE_EQ(xyz.z, 12);
    }
    const auto& facts = session.Facts();
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[1], (std::pair<std::string, std::string>{"Serial Number", "SI-0042"}));
    EXPECT_EQ(session.KeysSent(), "   ");
    const pid_t pid = session.Pid();
    session.End();
    EXPECT_TRUE(Gone(pid));
    EXPECT_EQ(session.KeysSent(), "   q");
}

TEST(SpotreadSession, RetriesAMisreadAndGivesUpOnOneThatLasts)
{
    {
        SpotreadSession session(StandIn({Fixed, "STANDIN_SPOTREAD_FAULTS=misread:2"}), Timeouts(), nullptr, 2);
        session.Start();
        session.Read();
        EXPECT_DOUBLE_EQ(session.Read().y, 13);
        EXPECT_EQ(session.Retries(), 1);
    }
    // Every reading misreads, so the session runs out of its 2 retries and the error names that
    // count.
    SpotreadSession session(StandIn({Fixed, "STANDIN_SPOTREAD_FAULTS=misread-always"}), Timeouts(), nullptr, 2);
    session.Start();
    try {
        session.Read();
        FAIL() << "a reading that always misreads was taken";
    } catch (const InstrumentError& error) {
        EXPECT_NE(std::string(error.what()).find("after 2 retries"), std::string::npos) << error.what();
    }
}

TEST(SpotreadSession, HandsACalibrationToTheOperatorAndGoesOnOnlyWhenItIsDone)
{
    struct Case {
        const char* name;
        const char* faults;
        bool operatorDoesIt;
        bool readingTaken;
    };
    // The callback receives the instructions and its return decides whether the session goes on;
    // calibrate-at:1 asks for calibration at the first reading instead of at start-up.
    const Case cases[] = {
        {"at the start, done", "STANDIN_SPOTREAD_FAULTS=calibrate", true, true},
        {"at the start, given up", "STANDIN_SPOTREAD_FAULTS=calibrate", false, false},
        {"in the middle, done", "STANDIN_SPOTREAD_FAULTS=calibrate-at:1", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> shown;
        SpotreadSession session(StandIn({Fixed, c.faults}), Timeouts(), [&](const std::string& instructions) {
            shown.push_back(instructions);
            return c.operatorDoesIt;
        });
        bool taken = false;
        try {
            session.Start();
            taken = session.Read().y == 13;
        } catch (const InstrumentError& error) {
            // Giving up still leaves the calibration instructions in the error.
            EXPECT_NE(std::string(error.what()).find("Place cap"), std::string::npos) << error.what();
        }
        EXPECT_EQ(taken, c.readingTaken);
        // Each case shows the operator exactly one prompt, whether or not the reading follows.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("Place cap on the instrument"), std::string::npos) << shown[0];
    }
}

TEST(SpotreadSession, EndsWithAClearErrorAndNoProcessLeft)
{
    struct Case {
        const char* name;
        const char* faults;
        bool failsAtStart;
        const char* says;
    };
    const Case cases[] = {
        {"no instrument", "STANDIN_SPOTREAD_FAULTS=no-instrument", true, "No instrument at port 1"},
        {"silence at the start, as a serial scan", "STANDIN_SPOTREAD_FAULTS=hang-start", true, "serial port"},
        {"a fatal error", "STANDIN_SPOTREAD_FAULTS=fatal:2", false, "Communications failure"},
        {"a crash", "STANDIN_SPOTREAD_FAULTS=crash:2", false, "on signal 6"},
        {"a hang in a reading", "STANDIN_SPOTREAD_FAULTS=hang:2", false, "gave no reading within"},
        {"a hang deaf to SIGTERM", "STANDIN_SPOTREAD_FAULTS=deaf-hang:2", false, "gave no reading within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start-up failures get a short start bound and hangs a short reading bound, so each case
        // ends in under a second at the default patience.
        SpotreadSession session(StandIn({Fixed, c.faults}), Timeouts(c.failsAtStart ? 200ms : 10s, 300ms), nullptr);
        std::string message;
        bool started = false;
        pid_t pid = -1;
        try {
            session.Start();
            started = true;
            pid = session.Pid();
            for (int i = 0; i < 3; ++i)
                session.Read();
        } catch (const InstrumentError& error) {
            message = error.what();
        }
        // When Start throws, the pid is asked afterwards so the process of a failed start is
        // checked for cleanup too.
        if (pid < 0)
            pid = session.Pid();
        EXPECT_EQ(started, !c.failsAtStart);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        session.End();
        EXPECT_FALSE(session.Running());
        if (pid > 0) {
            EXPECT_TRUE(Gone(pid));
        }
    }
}

TEST(SpotreadSession, ReadsTheVersionLineEvenWhenTheUsageBlocksAfterIt)
{
    for (const char* faults : {"STANDIN_SPOTREAD_FAULTS=", "STANDIN_SPOTREAD_FAULTS=hang-usage"}) {
        SCOPED_TRACE(faults);
        SpotreadSession session(StandIn({faults}, {"-?"}), Timeouts(), nullptr);
        EXPECT_EQ(session.Version(), "2.3.1 (stand-in)");
        EXPECT_FALSE(session.Running());
    }
}

// The stand-in itself: spotread's pipe mode, keys one a line on standard input.
TEST(StandInSpotread, TakesItsKeysFromAPipeWhenNotInteractive)
{
    const std::string command = std::string("printf ' \\n \\nq\\n' | env ARGYLL_NOT_INTERACTIVE=1 ") + Fixed + " " +
        STANDIN_SPOTREAD + " -e -u";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    EXPECT_EQ(::pclose(pipe), 0);
    std::size_t results = 0;
    // The first match must carry the exact fixed values; later ones only need the line's start.
    for (auto at = output.find("Result is XYZ: 10.000000 13.000000 12.000000, Yuv: 13.000000"); at != std::string::npos;
         at = output.find("Result is XYZ", at + 1))
        ++results;
    EXPECT_EQ(results, 2u) << output;
}

}  // namespace
}  // namespace chromamatch
