#pragma once

#include <string>

namespace chromamatch {

// Flushes a folder's entries to the disk, so that a file created or renamed
// in it keeps its name after a power cut. Returns 0, or the errno of the
// failure; a file system that cannot sync a folder (EINVAL) counts as done,
// the name stands there anyway.
int SyncFolder(const std::string& folder);

}  // namespace chromamatch
