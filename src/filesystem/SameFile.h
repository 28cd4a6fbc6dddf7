#pragma once

#include <string>
#include <sys/stat.h>

namespace chromamatch {

// Whether two statuses are of one file: the same device and inode, whatever
// the names or links that led to them.
inline bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether both names exist and lead to one file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace chromamatch
