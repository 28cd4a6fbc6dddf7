#pragma once

namespace chromamatch {

// Who may read a run's journal and record besides their owner: nobody
// (0600), or the folder's group (0640), for a lab whose colleagues share a
// group folder.
enum class JournalPermissions { Private, Group };

}  // namespace chromamatch
