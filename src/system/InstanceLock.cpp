#include "system/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace chromamatch {

namespace {

// The process id a holder wrote: decimal digits and a line end; 0 for
// anything else, e.g. a file the holder has locked but not written yet.
long ReadHolder(int descriptor)
{
    char text[32] = {};
    const ssize_t length = ::pread(descriptor, text, sizeof text - 1, 0);
    if (length <= 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && end != text && *end == '\n' ? pid : 0;
}

}  // namespace

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_))
{}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

InstanceLock::~InstanceLock()
{
    // Closing the last descriptor of the open file releases the lock.
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::variant<InstanceLock, LockRefusal> InstanceLock::Take(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return LockRefusal{0, "cannot make " + path + ": " + std::strerror(errno)};
    int taken;
    do
        taken = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (taken != 0 && errno == EINTR);
    if (taken != 0) {
        const int cause = errno;
        LockRefusal refusal{ReadHolder(descriptor), ""};
        if (cause != EWOULDBLOCK)
            refusal.error = "cannot lock " + path + ": " + std::strerror(cause);
        ::close(descriptor);
        return refusal;
    }
    // The id is written only under the lock, so a reader sees the holder's
    // own or none (an empty file, while the holder is between the two calls).
    // Best effort: without it the lock holds all the same, and a refusal
    // names no process.
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const bool named =
        ::ftruncate(descriptor, 0) == 0 && ::pwrite(descriptor, pid.data(), pid.size(), 0) == ssize_t(pid.size());
    return InstanceLock(descriptor, path);
}

}  // namespace chromamatch
