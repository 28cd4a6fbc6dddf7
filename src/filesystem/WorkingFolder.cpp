#include "filesystem/WorkingFolder.h"

#include "filesystem/SameFile.h"

#include <cerrno>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace chromamatch {

namespace {

constexpr std::string_view DeletedMark = " (deleted)";

}  // namespace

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

}  // namespace chromamatch
