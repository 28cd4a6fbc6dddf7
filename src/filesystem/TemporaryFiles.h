#pragma once

#include <chrono>
#include <string>

namespace chromamatch {

// The temporary files through which a report replaces its target:
// ".<name>.<16 lower-case hex digits>.tmp" beside the target. Such a file
// outlives its writer only when the writer is killed between giving it its
// name and renaming it over the target.

// The temporary name for the target's base name and a 16-digit suffix.
std::string TemporaryFileName(const std::string& baseName, const std::string& suffix);

// Whether a directory entry's name is one of the target's temporary names.
bool IsTemporaryFileOf(const std::string& entryName, const std::string& baseName);

// The age after which a temporary file is litter: a younger one may belong to
// a report that another process is writing at this moment.
inline constexpr std::chrono::seconds TemporaryFileLifetime{60};

// Removes from the directory the regular files of the target's temporary
// names last written more than TemporaryFileLifetime ago. Best effort: a
// folder that cannot be read or a file that cannot be removed is left as it
// is, since the report itself says what is wrong with the folder.
void RemoveStaleTemporaryFiles(const std::string& directory, const std::string& baseName);

}  // namespace chromamatch
