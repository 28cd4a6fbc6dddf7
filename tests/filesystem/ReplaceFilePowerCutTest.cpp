// A power cut right after a report is saved, on a file system without a
// journal (ext2), where nothing orders the writes but the syncs the writer
// makes. The file system lives on a loop device over an image file; the
// image is copied the moment ReplaceFile returns. The loop device passes to
// the image only what the file system has written out, so metadata still
// dirty in memory is missing from the copy, as it would be from a disk that
// lost power. e2fsck then repairs the copy as a boot after the cut would.
#include "filesystem/ReplaceFile.h"

#include "fakes/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace chromamatch {

namespace {

struct Command {
    int status;  // the exit status, -1 when it did not exit
    std::string output;  // standard output
};

Command Shell(const std::string& command)
{
    Command result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        result.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A report of a full run's size (about 150 kB, so its blocks need an
// indirect block on ext2), different in every generation.
std::vector<std::string> Report(int generation)
{
    std::vector<std::string> lines(1037, std::string(140, static_cast<char>('a' + generation % 26)));
    lines.front() = "generation " + std::to_string(generation);
    return lines;
}

// An ext2 file system on a loop device over an image file, mounted while
// the object lives.
class Ext2Image {
public:
    explicit Ext2Image(const TemporaryDirectory& dir) : image_(dir / "disk.img"), mountPoint_(dir / "mnt")
    {
        std::filesystem::create_directory(mountPoint_);
        if (const Command made = Shell("truncate -s 32M " + image_ + " && mkfs.ext2 -q -F " + image_ + " 2>&1");
            made.status != 0) {
            problem_ = "mkfs.ext2 failed: " + made.output;
            return;
        }
        const Command attached = Shell("losetup --find --show " + image_ + " 2>&1");
        if (attached.status != 0) {
            problem_ = "no loop device can be made here: " + attached.output;
            return;
        }
        device_ = attached.output.substr(0, attached.output.find('\n'));
        if (::mount(device_.c_str(), mountPoint_.c_str(), "ext2", 0, nullptr) != 0) {
            problem_ = "cannot mount ext2 on " + device_ + ": " + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~Ext2Image()
    {
        if (mounted_)
            ::umount2(mountPoint_.c_str(), 0);
        if (!device_.empty())
            Shell("losetup --detach " + device_ + " 2>&1");
    }
    Ext2Image(const Ext2Image&) = delete;
    Ext2Image& operator=(const Ext2Image&) = delete;

    // Empty when the file system is mounted, else why not.
    const std::string& Problem() const { return problem_; }
    std::string File(const std::string& name) const { return mountPoint_ + "/" + name; }
    // Everything written so far reaches the image: a clean starting point.
    void SyncAll() const
    {
        const int fd = ::open(mountPoint_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::syncfs(fd), 0);
        ::close(fd);
    }
    const std::string& ImagePath() const { return image_; }

private:
    std::string image_;
    std::string mountPoint_;
    std::string device_;
    bool mounted_ = false;
    std::string problem_;
};

}  // namespace

TEST(ReplaceFilePowerCut, Ext2KeepsTheNewOrThePreviousReport)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "loop devices and mounting need root";
    const TemporaryDirectory dir;
    const Ext2Image disk(dir);
    if (!disk.Problem().empty())
        GTEST_SKIP() << disk.Problem();

    const std::string report = disk.File("data.txt");
    const std::string cut = dir / "cut.img";
    ASSERT_EQ(ReplaceFile(report, Text(Report(0))), 0);
    disk.SyncAll();
    // Each generation replaces a report that is on the disk; the cut comes
    // as ReplaceFile returns, before any periodic write-back.
    for (int generation = 1; generation <= 3; ++generation) {
        SCOPED_TRACE(generation);
        ASSERT_EQ(ReplaceFile(report, Text(Report(generation))), 0);
        std::filesystem::copy_file(disk.ImagePath(), cut, std::filesystem::copy_options::overwrite_existing);

        // 0: clean, 1: errors corrected; more is a file system left broken.
        const Command repaired = Shell("e2fsck -fy " + cut + " 2>&1");
        EXPECT_LE(repaired.status, 1) << repaired.output;
        const Command read = Shell("debugfs -R 'cat /data.txt' " + cut + " 2>/dev/null");
        const bool isNew = read.output == Text(Report(generation));
        const bool isPrevious = read.output == Text(Report(generation - 1));
        EXPECT_TRUE(isNew || isPrevious) << "after the cut data.txt holds " << read.output.size()
                                         << " bytes, neither report; e2fsck said:\n"
                                         << repaired.output;
        disk.SyncAll();
    }
}

}  // namespace chromamatch
