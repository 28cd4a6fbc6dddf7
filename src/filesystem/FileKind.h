#pragma once

#include <string>

namespace chromamatch {

enum class FileKind { Missing, Regular, Directory, CharacterDevice, BlockDevice, NamedPipe, Socket };

struct FileKindOrError {
    FileKind kind;
    int error;  // the errno when the name could not be looked up, else 0
};

// What the name leads to, through symbolic links: Missing for no file and
// for a dangling link. Nothing is opened, so a pipe without a writer does
// not hold the caller.
FileKindOrError KindOfFile(const std::string& path);

}  // namespace chromamatch
