#pragma once

#include <QByteArray>

#include <string>

namespace chromamatch {

// Writes a run's record at path, a new file mode 0600 (it names the
// observer), as ReplaceFile does: through a temporary file beside it that is
// synced and renamed into place, and the folder synced, so that the file is
// whole and on the disk when this returns, or as it was before. The name is
// the run's own (its journal's, or its start and process id), so the only
// record replaced is the run's start record, by the whole record at its end.
// Returns the errno of the step that failed, 0 on success.
int WriteRunRecord(const std::string& path, const QByteArray& text);

}  // namespace chromamatch
