#include "filesystem/ReplaceFile.h"

#include "filesystem/FileDescriptor.h"
#include "filesystem/FolderSync.h"
#include "filesystem/TemporaryFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chromamatch {

namespace {

// The errno of the step that failed, carried out of the steps' nesting to
// ReplaceFile's return.
struct Failure {
    int error;
};

[[noreturn]] void Fail(int errnoValue) { throw Failure{errnoValue}; }

// A named temporary file removed unless it has been renamed into place.
class TemporaryName {
public:
    TemporaryName() = default;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    void Hold(const std::string& path) { path_ = path; }
    const std::string& path() const { return path_; }
    void Release() { path_.clear(); }

private:
    std::string path_;
};

struct Target {
    std::string path;  // the file to replace, symbolic links resolved
    std::string directory;  // where the temporary file goes
    std::string baseName;
    bool exists;
    struct stat status;
};

void SplitPath(Target& target)
{
    const std::size_t slash = target.path.rfind('/');
    if (slash == std::string::npos) {
        target.directory = ".";
        target.baseName = target.path;
    } else {
        target.directory = slash == 0 ? "/" : target.path.substr(0, slash);
        target.baseName = target.path.substr(slash + 1);
    }
}

Target Resolve(const std::string& fileName)
{
    if (fileName.empty())
        Fail(ENOENT);
    Target target{fileName, {}, {}, false, {}};
    if (::lstat(fileName.c_str(), &target.status) != 0) {
        if (errno != ENOENT)
            Fail(errno);
        SplitPath(target);
        return target;
    }
    if (S_ISLNK(target.status.st_mode)) {
        // Written through, as truncating the file in place would: the link
        // stays and the file it points to is replaced. A dangling link has no
        // file to replace and gives "File not found".
        char* resolved = ::realpath(fileName.c_str(), nullptr);
        if (resolved == nullptr)
            Fail(errno);
        target.path = resolved;
        std::free(resolved);
        if (::stat(target.path.c_str(), &target.status) != 0)
            Fail(errno);
    }
    target.exists = true;
    SplitPath(target);

    if (S_ISDIR(target.status.st_mode))
        Fail(EISDIR);
    // A device or pipe cannot be replaced by renaming; refused like a directory.
    if (!S_ISREG(target.status.st_mode))
        Fail(EACCES);
    // Read-only means no write bit at all, so it holds for root, whom the
    // permission checks below let through.
    if ((target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        Fail(EACCES);
    // Whatever keeps this process from opening the file for writing keeps
    // it from replacing the file. Opening without O_TRUNC changes nothing.
    FileDescriptor probe(::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (probe.get() < 0)
        Fail(errno);
    return target;
}

std::string RandomSuffix()
{
    unsigned char bytes[8];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        filled += static_cast<std::size_t>(got);
    }
    char text[2 * sizeof bytes + 1];
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return text;
}

std::string TemporaryPath(const Target& target)
{
    return target.directory + "/" + TemporaryFileName(target.baseName, RandomSuffix());
}

// Gives the new file a name in the target's directory that nobody else can
// have chosen: creation (or linking) fails rather than reuse an existing
// name or follow a symbolic link planted there.
template <typename MakeName> void ClaimName(const Target& target, TemporaryName& temporary, MakeName make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = TemporaryPath(target);
        if (make(path)) {
            temporary.Hold(path);
            return;
        }
        if (errno != EEXIST)
            Fail(errno);
    }
    Fail(EEXIST);
}

void WriteAll(int fd, std::string_view text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void Replace(const std::string& fileName, std::string_view bytes, Staging staging, int newFileMode)
{
    const Target target = Resolve(fileName);
    RemoveStaleTemporaryFiles(target.directory, target.baseName);
    TemporaryName temporary;

    // An unnamed file vanishes with the process if it is killed before the
    // text is complete; it is given a name only once written.
    const bool canLinkUnnamed = staging == Staging::Automatic && ::access("/proc/self/fd", X_OK) == 0;
    int raw = canLinkUnnamed ? ::open(target.directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, newFileMode) : -1;
    const bool unnamed = raw >= 0;
    if (!unnamed) {
        if (canLinkUnnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            Fail(errno);
        ClaimName(target, temporary, [&](const std::string& path) {
            raw = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, newFileMode);
            return raw >= 0;
        });
    }
    FileDescriptor fd(raw);

    if (target.exists) {
        // Owner first: a change of owner clears the set-user-ID bits. Only a
        // privileged process may give the file back to another owner; any
        // other keeps the new file as its own, as when it creates one.
        const bool ownerKept = ::fchown(fd.get(), target.status.st_uid, target.status.st_gid) == 0;
        static_cast<void>(ownerKept);
        if (::fchmod(fd.get(), target.status.st_mode & 07777) != 0)
            Fail(errno);
    }
    WriteAll(fd.get(), bytes);
    if (unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        ClaimName(target, temporary, [&](const std::string& path) {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        });
    }
    // Each sync follows the step whose result the next step relies on, as
    // a file system without a journal (ext2) writes its metadata back in no
    // particular order. The file's text and its inode, with the link count
    // that linkat raised, go to the disk before any folder entry can point
    // at it: an entry that reaches the disk with the inode's link count
    // still 0 is one that fsck clears, losing the new report and the old.
    if (::fsync(fd.get()) != 0)
        Fail(errno);
    if (const int error = fd.Close(); error != 0)
        Fail(error);
    if (::rename(temporary.path().c_str(), target.path.c_str()) != 0)
        Fail(errno);
    temporary.Release();
    // Then the entry that now names the new file.
    if (const int error = SyncFolder(target.directory); error != 0)
        Fail(error);
}

}  // namespace

int ReplaceFile(const std::string& fileName, std::string_view bytes, Staging staging, int newFileMode)
{
    try {
        Replace(fileName, bytes, staging, newFileMode);
    } catch (const Failure& failure) {
        return failure.error;
    }
    return 0;
}

}  // namespace chromamatch
