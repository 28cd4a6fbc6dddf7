#pragma once

#include <QByteArray>

#include <string>

namespace chromamatch {

// Writes a run's record as a new file at path, mode 0600 (it names the
// observer), as ReplaceFile does: through a temporary file beside it that is
// synced and renamed into place, and the folder synced, so that the file is
// whole and on the disk when this returns, or not there at all. The name is the journal's,
// which is new, so no other run's record is there to be replaced.
// Returns the errno of the step that failed, 0 on success.
int WriteRunRecord(const std::string& path, const QByteArray& text);

}  // namespace chromamatch
