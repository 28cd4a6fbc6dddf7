#include "filesystem/FileKind.h"

#include <cerrno>
#include <sys/stat.h>

namespace chromamatch {

FileKindOrError KindOfFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? FileKindOrError{FileKind::Missing, 0} : FileKindOrError{FileKind::Missing, errno};
    const mode_t mode = info.st_mode;
    const FileKind kind = S_ISREG(mode) ? FileKind::Regular
        : S_ISDIR(mode)                 ? FileKind::Directory
        : S_ISCHR(mode)                 ? FileKind::CharacterDevice
        : S_ISBLK(mode)                 ? FileKind::BlockDevice
        : S_ISFIFO(mode)                ? FileKind::NamedPipe
                                        : FileKind::Socket;
    return {kind, 0};
}

}  // namespace chromamatch
