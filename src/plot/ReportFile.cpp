#include "plot/ReportFile.h"

#include "filesystem/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace chromamatch {

namespace {

std::string TooLarge(std::size_t limit)
{
    return "it holds more than " +
        (limit == MaxReportBytes ? std::string(MaxReportSize) : std::to_string(limit) + " bytes") +
        ", far more than any report of chromamatch";
}

}  // namespace

ReportFile ReadReportFile(const std::string& path, std::size_t limit)
{
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw ReportReadError(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw ReportReadError(std::strerror(errno));
    // A directory opens for reading on Linux and then fails every read.
    if (S_ISDIR(info.st_mode))
        throw ReportReadError(std::strerror(EISDIR));
    ReportFile file{{}, S_ISREG(info.st_mode)};
    if (file.regular && static_cast<std::uintmax_t>(info.st_size) > limit)
        throw ReportReadError(TooLarge(limit));

    try {
        // One byte more than the limit tells a file of exactly the limit
        // from a longer one.
        constexpr std::size_t Chunk = 64 * 1024;
        file.text.reserve(file.regular ? static_cast<std::size_t>(info.st_size) + 1 : Chunk);
        for (;;) {
            const std::size_t used = file.text.size();
            if (used > limit)
                throw ReportReadError(TooLarge(limit));
            const std::size_t wanted = std::min(Chunk, limit + 1 - used);
            file.text.resize(used + wanted);
            const ssize_t got = ::read(fd.get(), file.text.data() + used, wanted);
            if (got < 0) {
                file.text.resize(used);
                if (errno == EINTR)
                    continue;
                throw ReportReadError(std::string("read error: ") + std::strerror(errno));
            }
            file.text.resize(used + static_cast<std::size_t>(got));
            if (got == 0)
                return file;
        }
    } catch (const std::bad_alloc&) {
        throw ReportReadError(
            "not enough memory to read it (" + std::to_string(file.text.size()) + " bytes read so far)");
    }
}

}  // namespace chromamatch
