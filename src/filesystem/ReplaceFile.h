#pragma once

#include <string>
#include <string_view>

namespace chromamatch {

// Replaces the named file with the bytes. They go to an unnamed (or, where
// the file system cannot make one, an exclusively created, randomly named)
// file in the target's directory, which is synced and then renamed over the
// target, and the directory is synced, so that the target holds either its
// previous content or the whole new bytes, also after a failure, a kill
// part-way or a power cut once this has returned. A replaced file keeps its
// permission bits and, where the process may set it, its owner; a new file
// is made with newFileMode less the umask, as by open(O_CREAT); a symbolic
// link is written through to the file it points to and stays a link.
//
// Returns 0, or the errno of the step that failed, leaving the target
// unchanged and no temporary file. An existing target without any write
// permission bit (for root too), or one that cannot be opened for writing,
// is refused with EACCES; a directory with EISDIR, any other non-file (a
// device, a pipe) with EACCES; an empty name with ENOENT.
//
// Staging: Automatic takes an unnamed file where the file system and /proc
// allow one, a named file otherwise. A named file left by a kill part-way
// is ".<name>.<random>.tmp" beside the target, which stays intact; each
// replacement removes such files of its target that are older than a minute
// (TemporaryFiles.h).
enum class Staging { Automatic, NamedFile };

int ReplaceFile(
    const std::string& fileName, std::string_view bytes, Staging staging = Staging::Automatic, int newFileMode = 0666);

}  // namespace chromamatch
