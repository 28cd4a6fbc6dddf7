#pragma once

#include "experiment/SampleJournal.h"
#include "filesystem/FolderSync.h"
#include "record/JournalPermissions.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace chromamatch {

// Where the journals go: the folder chosen in the settings (journal_dir) if
// any, else $XDG_DATA_HOME/chromamatch/journal (an absolute XDG_DATA_HOME
// only, as the XDG base directory rules ask), else
// ~/.local/share/chromamatch/journal. Empty when none of them is set.
std::string JournalFolder(
    const std::string& chosen, const std::function<const char*(const char*)>& environment = std::getenv);

// The run's journal file in a folder, created at Open with its header line:
// each row is written and flushed to the disk (fdatasync) before the call
// returns. A failure to create or write it is told once, through tell, with
// the path and the cause; the rows not yet on disk are kept and tried again
// with the next row, so the file never has a gap or a torn row in the middle.
class FileJournal : public SampleJournal {
public:
    using Tell = std::function<void(const std::string& message)>;
    using Clock = std::function<UtcTime()>;
    // Flushes a folder's entries to the disk: 0, or the errno of the failure.
    using FolderSync = std::function<int(const std::string& folder)>;

    // nameLabels, when not empty, goes into the file's name after the process
    // id: "2026-03-14T090507Z-4711-observer-AB.csv".
    FileJournal(std::string folder, UtcTime runStart, long pid, Tell tell, Clock now = SystemNow,
        const std::string& nameLabels = {}, FolderSync syncFolder = SyncFolder);
    ~FileJournal() override;
    FileJournal(const FileJournal&) = delete;
    FileJournal& operator=(const FileJournal&) = delete;

    // Who may read the file besides its owner (private unless set), before
    // Open.
    void SetPermissions(JournalPermissions permissions) { permissions_ = permissions; }
    // Creates the folder (mode 0700 where it is new, 0750 for the group) and
    // the file (0600, or 0640 in the folder's group).
    void Open();
    void AppendSample(const JournalSample& sample) override;
    void AppendPresetStore(const JournalPresetStore& store) override;

    // The file's path, also before it could be created.
    const std::string& Path() const { return path_; }
    // Every row appended so far is on the disk.
    bool UpToDate() const { return fd_ >= 0 && pending_.empty() && unsynced_.empty(); }

    static UtcTime SystemNow();

private:
    void Append(const JournalRow& row);
    // Writes every pending row; on failure tells the first time.
    void Flush();
    int Create();
    int SyncNewNames();
    int WritePending();
    void Fail(const std::string& what, int error);

    std::string folder_;
    UtcTime runStart_;
    long pid_;
    Tell tell_;
    Clock now_;
    FolderSync syncFolder_;
    JournalPermissions permissions_ = JournalPermissions::Private;
    std::string path_;
    int fd_ = -1;
    long long goodSize_ = 0;  // bytes on disk that hold whole rows
    std::string pending_;  // rows (the header first) not yet on disk
    std::vector<std::string> unsynced_;  // folders whose new entries are not yet on disk
    bool cutBack_ = false;  // a failed write may have left part of a row
    bool failing_ = false;  // the operator has been told of the present failure
};

}  // namespace chromamatch
