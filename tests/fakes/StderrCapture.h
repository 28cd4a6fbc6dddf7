#pragma once

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace chromamatch {

// Sends standard error (file descriptor 2, so writes of the stimulus library
// and of std::cerr alike) to an unlinked temporary file from construction to
// Text(), which puts the previous standard error back and returns what was
// written. The destructor restores it too when Text() was not called.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        char pattern[] = "/tmp/chromamatch-stderr-XXXXXX";
        file_ = ::mkstemp(pattern);
        if (file_ < 0)
            throw std::runtime_error("mkstemp failed");
        ::unlink(pattern);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_, STDERR_FILENO);
    }
    ~StderrCapture()
    {
        Restore();
        ::close(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Text()
    {
        Restore();
        std::string text;
        char buffer[4096];
        ::lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    int file_ = -1;
    int saved_ = -1;
};

}  // namespace chromamatch
