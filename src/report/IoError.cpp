#include "report/IoError.h"

#include "report/SameFile.h"

#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace chromamatch {

namespace {

constexpr std::string_view DeletedMark = " (deleted)";

// Whether the name has no folder part but ".", so that it lies in the working folder.
bool InWorkingFolder(const std::string& fileName)
{
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos || fileName.compare(0, slash, ".") == 0;
}

// A removed folder that is still the working folder has no links left. Some
// file systems count no links for folders at all; there the kernel's name of
// the working folder carries the " (deleted)" mark, unless a folder of that
// very name is the working folder.
bool WorkingFolderIsRemoved()
{
    struct stat here {};
    if (::stat(".", &here) != 0)
        return errno == ENOENT;
    if (here.st_nlink == 0)
        return true;
    char link[4096];
    const ssize_t length = ::readlink("/proc/self/cwd", link, sizeof link);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link)
        return false;
    const std::string_view name(link, static_cast<std::size_t>(length));
    if (!name.ends_with(DeletedMark))
        return false;
    const std::string named(name.substr(0, name.size() - DeletedMark.size()));
    struct stat there {};
    return ::stat(named.c_str(), &there) != 0 || !SameFile(here, there);
}

}  // namespace

IoError::IoError(int code) : IoError(code, MessageFor(code)) {}

IoError::IoError(int code, const std::string& message, std::string fileName)
    : OperatorError(message), code_(code), fileName_(std::move(fileName))
{}

std::string IoError::MessageFor(int code)
{
    switch (code) {
    case 2:
        return "File not found";
    case 3:
        return "Invalid filename";
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

int IoError::CodeForErrno(int errnoValue)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM:
    case EROFS:
    // A directory or other non-file where the report should be: the
    // original platform reported access denied there too.
    case EISDIR:
        return 5;
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return errnoValue;
    }
}

IoError IoError::FromErrno(int errnoValue)
{
    const int code = CodeForErrno(errnoValue);
    const bool ownCode = code != errnoValue || errnoValue == ENOENT;
    return ownCode ? IoError(code) : IoError(code, "I/O error " + std::to_string(errnoValue));
}

IoError IoError::AboutFile(const std::string& fileName) const
{
    if (InWorkingFolder(fileName) && WorkingFolderIsRemoved())
        return IoError(code_, WorkingFolderRemoved, fileName);
    return IoError(code_, what(), fileName);
}

}  // namespace chromamatch
