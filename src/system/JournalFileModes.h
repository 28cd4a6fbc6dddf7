#pragma once

#include "record/JournalPermissions.h"

#include <string>
#include <sys/types.h>

namespace chromamatch {

// The mode of a run's journal and record: 0600, or 0640 for the group.
mode_t JournalFileMode(JournalPermissions permissions);

// The mode of a folder the journal makes: 0700, or 0750 for the group (a
// setgid parent passes its setgid bit and group on, as the kernel does).
mode_t JournalFolderMode(JournalPermissions permissions);

// Gives an open journal or record file its mode whatever the umask, and for
// the group the group of the folder it is in. A setgid folder has given it
// that group already; elsewhere it is changed where the owner may (a member
// of that group). Where the group cannot be given, the file is left private
// (0600) rather than readable by another group. Returns 0, or the errno of
// the step that failed.
int ApplyJournalPermissions(int descriptor, const std::string& folder, JournalPermissions permissions);

}  // namespace chromamatch
