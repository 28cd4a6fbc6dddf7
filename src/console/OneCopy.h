#pragma once

#include "system/InstanceLock.h"

#include <string>
#include <variant>
#include <vector>

namespace chromamatch {

// The name of the lock file in the report folder: hidden, beside data.txt and
// asvdata.txt.
inline constexpr char ReportFolderLockName[] = ".chromamatch.lock";

// Where one copy of the program shows and writes, each of which only one copy
// may use at a time.
struct CopyPlaces {
    // The folder of the per-display lock ($XDG_RUNTIME_DIR).
    std::string runtimeFolder;
    // The stimulus's display and screen, e.g. ":0" and "HDMI-1"; an empty
    // display where the stimulus is shown on no shared screen (headless, none,
    // or a platform without one, such as offscreen).
    std::string display;
    std::string screen;
    // The report folder, as the refusal names it.
    std::string reportFolder;
};

// "chromamatch-display-:0-screen-HDMI-1.lock": a file name whatever the
// names hold ("/" becomes "_"). The display's screen part, the ".0" of
// ":0.0", is dropped: X names one display both ways.
std::string StimulusLockName(const std::string& display, const std::string& screen);

// The runtime folder: $XDG_RUNTIME_DIR where set and absolute, else /tmp.
std::string RuntimeFolder(const char* xdgRuntimeDir);

// The locks held while the program runs.
struct CopyLocks {
    std::vector<InstanceLock> held;
    // Locks that could not be made (a read-only folder): each cause, for
    // standard error; the program goes on without that lock.
    std::vector<std::string> notTaken;
};

// Takes the lock of the stimulus screen (where there is a display) and of
// the report folder, before anything is written. The text of a refusal names
// the running copy's process id and what it holds.
std::variant<CopyLocks, std::string> TakeCopyLocks(const CopyPlaces& places);

}  // namespace chromamatch
