/*
 * Checks the guard against two copies running at once. StimulusLockName turns a display and a
 * screen into one lock file name, and RuntimeFolder picks the folder that file lives in.
 * TakeCopyLocks takes one lock for the stimulus screen and one for the reports folder. It returns
 * either the held locks, with any that could not be made, or a refusal text. The second copy is
 * played by a second call in this process while the first call's locks are still held.
 */
#include "console/OneCopy.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <variant>

namespace chromamatch {

namespace {

// The display's trailing screen number is dropped, so ":0" and ":0.0" share a file, while dots in
// a host name stay. Each slash becomes an underscore, in the display and the screen alike, so the
// name cannot leave the folder.
TEST(StimulusLockName, IsOneFileNamePerDisplayAndScreen)
{
    const struct {
        const char* name;
        const char* display;
        const char* screen;
        const char* file;
    } cases[] = {
        {"a local display", ":0", "HDMI-1", "chromamatch-display-:0-screen-HDMI-1.lock"},
        {"the display's screen part is the same display", ":0.0", "HDMI-1",
            "chromamatch-display-:0-screen-HDMI-1.lock"},
        {"a display over the network", "lab-pc:10.0", "DP-2", "chromamatch-display-lab-pc:10-screen-DP-2.lock"},
        {"a dot in the host's name stays", "lab.example.org:1", "DP-2",
            "chromamatch-display-lab.example.org:1-screen-DP-2.lock"},
        {"slashes cannot make a path", "/tmp/launch/org:0", "a/b",
            "chromamatch-display-_tmp_launch_org:0-screen-a_b.lock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StimulusLockName(c.display, c.screen), c.file);
    }
}

TEST(RuntimeFolder, IsTheAbsoluteXdgRuntimeDirElseTmp)
{
    // Only an absolute path is taken; null, empty and relative values all fall back to /tmp.
    EXPECT_EQ(RuntimeFolder("/run/user/1000"), "/run/user/1000");
    EXPECT_EQ(RuntimeFolder(nullptr), "/tmp");
    EXPECT_EQ(RuntimeFolder(""), "/tmp");
    EXPECT_EQ(RuntimeFolder("run/user"), "/tmp");
}

// A lock is owned by an open file, so a second taking in this process stands
// for a second copy of the program.
TEST(TakeCopyLocks, ASecondCopyIsRefusedNamingTheRunningOnesProcessAndWhatItHolds)
{
    TemporaryDirectory runtime, reports, otherReports;
    const std::string pid = std::to_string(::getpid());
    const CopyPlaces first{runtime.Path().string(), ":5", "HDMI-1", reports.Path().string()};
    // Kept alive for the whole test, so every later call below meets its two locks.
    auto running = TakeCopyLocks(first);
    ASSERT_TRUE(std::holds_alternative<CopyLocks>(running));
    EXPECT_EQ(std::get<CopyLocks>(running).held.size(), 2u);
    EXPECT_TRUE(std::get<CopyLocks>(running).notTaken.empty());

    // Either lock alone refuses. A shared screen names the screen and the display as given, and a
    // shared folder names the folder and the two report files. Only a new screen with a new folder
    // starts. With no display and no screen, only the folder can clash.
    const struct {
        const char* name;
        CopyPlaces places;
        std::string refusal;  // empty: started
    } cases[] = {
        {"the same screen, another folder", {runtime.Path().string(), ":5.0", "HDMI-1", otherReports.Path().string()},
            "another copy of chromamatch (process " + pid +
                ") is already showing its stimulus on screen HDMI-1 of display :5.0; end it, or choose another "
                "stimulus screen (stimulus_screen), before starting this one"},
        {"another screen, the same folder", {runtime.Path().string(), ":5", "DP-1", reports.Path().string()},
            "another copy of chromamatch (process " + pid +
                ") is already writing its reports (data.txt, "
                "asvdata.txt) in " +
                reports.Path().string() + "; end it, or start this one in another folder, before starting this one"},
        {"no stimulus display, the same folder", {runtime.Path().string(), "", "", reports.Path().string()},
            "another copy of chromamatch (process " + pid +
                ") is already writing its reports (data.txt, "
                "asvdata.txt) in " +
                reports.Path().string() + "; end it, or start this one in another folder, before starting this one"},
        {"another screen and another folder", {runtime.Path().string(), ":5", "DP-1", otherReports.Path().string()},
            ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto second = TakeCopyLocks(c.places);
        if (c.refusal.empty()) {
            EXPECT_TRUE(std::holds_alternative<CopyLocks>(second));
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(second));
            EXPECT_EQ(std::get<std::string>(second), c.refusal);
        }
    }
}

TEST(TakeCopyLocks, ALockThatCannotBeMadeDoesNotStopTheRun)
{
    TemporaryDirectory reports;
    // The runtime folder does not exist, so the screen lock cannot be made; the folder lock is
    // still taken, and the system's error text is kept in notTaken.
    const CopyPlaces places{(reports.Path() / "no-such-folder").string(), ":5", "HDMI-1", reports.Path().string()};
    const auto taken = TakeCopyLocks(places);
    ASSERT_TRUE(std::holds_alternative<CopyLocks>(taken));
    EXPECT_EQ(std::get<CopyLocks>(taken).held.size(), 1u);
    ASSERT_EQ(std::get<CopyLocks>(taken).notTaken.size(), 1u);
    EXPECT_NE(std::get<CopyLocks>(taken).notTaken[0].find("No such file or directory"), std::string::npos);
}

}  // namespace

}  // namespace chromamatch
