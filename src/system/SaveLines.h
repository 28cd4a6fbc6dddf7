#pragma once

#include <string>
#include <vector>

namespace chromamatch {

// Replaces the named file with the lines, each ended by CR LF. The new text
// goes to an unnamed (or, where the file system cannot make one, an
// exclusively created, randomly named) file in the target's directory, is
// synced and then renamed over the target, so that the target holds either
// its previous content or the whole new text, also after a failure or a
// kill part-way. A replaced file keeps its permission bits and, where the
// process may set it, its owner; a symbolic link is written through to the
// file it points to and stays a link.
//
// Throws IoError, leaving the target unchanged and no temporary file:
// "File access denied" for an existing target without any write permission
// bit (for root too), one that cannot be opened for writing, or a directory
// or other non-file in its place; the mapped errno of the failed operation
// otherwise ("Disk full", "File not found", ...); "The working folder no
// longer exists" when a file of the working folder fails because the folder
// was removed. The error names the file (IoError::fileName).
//
// Staging: Automatic takes an unnamed file where the file system and /proc
// allow one, a named file otherwise. A named file left by a kill part-way
// is ".<name>.<random>.tmp" beside the target, which stays intact; each
// save removes such files of its target that are older than a minute.
enum class Staging { Automatic, NamedFile };

void SaveLines(
    const std::string& fileName, const std::vector<std::string>& lines, Staging staging = Staging::Automatic);

}  // namespace chromamatch
