#include "system/JournalFileModes.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace chromamatch {

mode_t JournalFileMode(JournalPermissions permissions)
{
    return permissions == JournalPermissions::Group ? 0640 : 0600;
}

mode_t JournalFolderMode(JournalPermissions permissions)
{
    return permissions == JournalPermissions::Group ? 0750 : 0700;
}

int ApplyJournalPermissions(int descriptor, const std::string& folder, JournalPermissions permissions)
{
    // Explicitly, as a umask of 077 would take the group's read from the
    // mode given at creation.
    if (::fchmod(descriptor, JournalFileMode(permissions)) != 0)
        return errno;
    if (permissions != JournalPermissions::Group)
        return 0;
    struct stat file {};
    struct stat parent {};
    if (::fstat(descriptor, &file) != 0 || ::stat(folder.c_str(), &parent) != 0)
        return errno;
    if (file.st_gid != parent.st_gid && ::fchown(descriptor, uid_t(-1), parent.st_gid) != 0) {
        const int error = errno;
        ::fchmod(descriptor, JournalFileMode(JournalPermissions::Private));
        return error;
    }
    return 0;
}

}  // namespace chromamatch
