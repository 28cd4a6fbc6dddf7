#include "system/InstanceLock.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace chromamatch {

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs attempt in a child process and returns its exit status: the lock's
// owner is a process (an open file description), so a second owner must be
// another process, as a second copy of the program would be.
template <typename Attempt> int InChild(Attempt attempt)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(attempt());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(InstanceLock, AnotherProcessIsRefusedWithTheHoldersProcessId)
{
    TemporaryDirectory folder;
    const std::string path = folder / "copy.lock";
    auto held = InstanceLock::Take(path);
    ASSERT_TRUE(std::holds_alternative<InstanceLock>(held));
    EXPECT_EQ(FileText(path), std::to_string(::getpid()) + "\n");

    const long parent = ::getpid();
    // 0: refused, naming the parent; 1: refused naming another; 2: taken.
    const int outcome = InChild([&] {
        const auto second = InstanceLock::Take(path);
        if (const auto* refusal = std::get_if<LockRefusal>(&second))
            return refusal->holder == parent && refusal->error.empty() ? 0 : 1;
        return 2;
    });
    EXPECT_EQ(outcome, 0);
    // The refused process did not overwrite the holder's id.
    EXPECT_EQ(FileText(path), std::to_string(::getpid()) + "\n");
}

TEST(InstanceLock, TheLockOfAKilledProcessDoesNotBlockTheNext)
{
    TemporaryDirectory folder;
    const std::string path = folder / "copy.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const auto taken = InstanceLock::Take(path);
        const char answer = std::holds_alternative<InstanceLock>(taken) ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');

    const auto whileAlive = InstanceLock::Take(path);
    const auto* refusal = std::get_if<LockRefusal>(&whileAlive);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->holder, holder);

    ::kill(holder, SIGKILL);
    int status = 0;
    ::waitpid(holder, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Its file, with its id, is still there; the lock is not.
    EXPECT_EQ(FileText(path), std::to_string(holder) + "\n");
    const auto afterDeath = InstanceLock::Take(path);
    EXPECT_TRUE(std::holds_alternative<InstanceLock>(afterDeath));
    EXPECT_EQ(FileText(path), std::to_string(::getpid()) + "\n");
}

TEST(InstanceLock, IsReleasedWhenItsOwnerEnds)
{
    TemporaryDirectory folder;
    const std::string path = folder / "copy.lock";
    {
        auto first = InstanceLock::Take(path);
        ASSERT_TRUE(std::holds_alternative<InstanceLock>(first));
        // A move hands the lock on; the moved-from object releases nothing.
        InstanceLock moved = std::move(std::get<InstanceLock>(first));
        EXPECT_EQ(InChild([&] { return std::holds_alternative<LockRefusal>(InstanceLock::Take(path)) ? 0 : 1; }), 0);
    }
    EXPECT_EQ(InChild([&] { return std::holds_alternative<InstanceLock>(InstanceLock::Take(path)) ? 0 : 1; }), 0);
}

TEST(InstanceLock, AFileThatCannotBeMadeIsRefusedWithItsCause)
{
    TemporaryDirectory folder;
    const std::string path = folder / "missing-folder/copy.lock";
    const auto taken = InstanceLock::Take(path);
    const auto* refusal = std::get_if<LockRefusal>(&taken);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->holder, 0);
    EXPECT_EQ(refusal->error, "cannot make " + path + ": No such file or directory");
}

}  // namespace

}  // namespace chromamatch
