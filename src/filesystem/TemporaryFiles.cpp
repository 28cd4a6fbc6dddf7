#include "filesystem/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

namespace chromamatch {

namespace {

constexpr std::size_t SuffixDigits = 16;
constexpr std::string_view Extension = ".tmp";

bool LowerHex(std::string_view text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Whole seconds since the file was last written; negative for a time stamp
// in the future (a clock set back), which is never litter.
long long AgeInSeconds(const struct stat& status)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) - static_cast<long long>(status.st_mtim.tv_sec);
}

}  // namespace

std::string TemporaryFileName(const std::string& baseName, const std::string& suffix)
{
    return "." + baseName + "." + suffix + std::string(Extension);
}

bool IsTemporaryFileOf(const std::string& entryName, const std::string& baseName)
{
    const std::string_view name(entryName);
    const std::size_t prefixLength = 1 + baseName.size() + 1;
    if (name.size() != prefixLength + SuffixDigits + Extension.size())
        return false;
    if (name[0] != '.' || name.substr(1, baseName.size()) != baseName || name[prefixLength - 1] != '.')
        return false;
    return LowerHex(name.substr(prefixLength, SuffixDigits)) && name.substr(prefixLength + SuffixDigits) == Extension;
}

void RemoveStaleTemporaryFiles(const std::string& directory, const std::string& baseName)
{
    const int folder = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    // fdopendir takes the descriptor over; closedir closes it.
    DIR* entries = ::fdopendir(folder);
    if (entries == nullptr) {
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryFileOf(entry->d_name, baseName))
            continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (AgeInSeconds(status) > TemporaryFileLifetime.count())
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace chromamatch
