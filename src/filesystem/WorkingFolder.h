#pragma once

#include <string>

namespace chromamatch {

// Whether the name has no folder part but ".", so that it lies in the
// working folder.
bool InWorkingFolder(const std::string& fileName);

// Whether the working folder has been removed while this process stands in
// it (a session's folder deleted from another terminal): every file named
// in it then fails to be made.
bool WorkingFolderIsRemoved();

}  // namespace chromamatch
