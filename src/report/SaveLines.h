#pragma once

#include "filesystem/ReplaceFile.h"

#include <string>
#include <vector>

namespace chromamatch {

// Replaces the named file with the lines, each ended by CR LF, as a whole
// (ReplaceFile: the file holds its previous text or the whole new one).
//
// Throws IoError, leaving the target unchanged and no temporary file:
// "File access denied" for an existing target without any write permission
// bit (for root too), one that cannot be opened for writing, or a directory
// or other non-file in its place; the mapped errno of the failed operation
// otherwise ("Disk full", "File not found", ...); "The working folder no
// longer exists" when a file of the working folder fails because the folder
// was removed. The error names the file (IoError::fileName).
void SaveLines(
    const std::string& fileName, const std::vector<std::string>& lines, Staging staging = Staging::Automatic);

}  // namespace chromamatch
