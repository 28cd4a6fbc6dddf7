#pragma once

#include <cerrno>
#include <unistd.h>

namespace chromamatch {

// A file descriptor closed on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and returns the error (0 when none); Linux frees the
    // descriptor even when close is interrupted, so EINTR is not a failure.
    int Close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};

}  // namespace chromamatch
