#pragma once

#include <cerrno>

namespace chromamatch {

// The operating system's error numbers (errno) that the layers above tell
// apart, named for what they mean, so that a layer without POSIX headers can
// speak of them. Linux's values; each failed call of this layer returns or
// reports one of them, or another errno as it is.
namespace ErrorNumber {

inline constexpr int NotPermitted = EPERM;  // the operation needs a privilege
inline constexpr int NoSuchFile = ENOENT;  // no file or folder of that name
inline constexpr int Interrupted = EINTR;  // a signal came before the call was done
inline constexpr int InputOutput = EIO;  // the device failed
inline constexpr int AccessDenied = EACCES;  // the permission bits forbid it
inline constexpr int AlreadyExists = EEXIST;
inline constexpr int NotAFolder = ENOTDIR;  // a part of the path is not a folder
inline constexpr int IsAFolder = EISDIR;  // a folder where a file is wanted
inline constexpr int TooManyOpenFilesInSystem = ENFILE;
inline constexpr int TooManyOpenFiles = EMFILE;  // of this process
inline constexpr int FileTooLarge = EFBIG;  // beyond the process's file size limit
inline constexpr int NoSpace = ENOSPC;  // the file system is full
inline constexpr int ReadOnlyFileSystem = EROFS;
inline constexpr int NameTooLong = ENAMETOOLONG;
inline constexpr int QuotaExceeded = EDQUOT;  // the user's disk quota is used up

}  // namespace ErrorNumber

}  // namespace chromamatch
