#include "system/FileJournal.h"

#include "report/JournalFormat.h"
#include "system/JournalFileModes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chromamatch {

namespace {

constexpr const char* Subfolder = "/chromamatch/journal";

// mkdir -p, new folders of the given mode (private to the user by the XDG
// base directory rules, unless the lab shares the journals with a group).
// The parent of each folder made here is noted in `unsynced`: its new entry
// must reach the disk too, or the journal's name is lost with a folder above
// it at a power cut.
int MakeFolders(const std::string& folder, mode_t mode, std::vector<std::string>& unsynced)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (!prefix.empty()) {
            if (::mkdir(prefix.c_str(), mode) == 0) {
                const std::size_t parentEnd = prefix.rfind('/');
                unsynced.push_back(parentEnd == std::string::npos ? "."
                        : parentEnd == 0                          ? "/"
                                                                  : prefix.substr(0, parentEnd));
            } else if (errno != EEXIST) {
                return errno;
            }
        }
        if (slash == std::string::npos)
            break;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

const char* const GoesOn =
    ". The program goes on: the samples are kept in memory and in the reports (F4 writes data.txt), "
    "and the journal is tried again at the next sample";

}  // namespace

std::string JournalFolder(const std::string& chosen, const std::function<const char*(const char*)>& environment)
{
    const auto value = [&](const char* name) {
        const char* text = environment(name);
        return std::string(text == nullptr ? "" : text);
    };
    if (!chosen.empty())
        return chosen;
    if (const std::string data = value("XDG_DATA_HOME"); data.starts_with('/'))
        return data + Subfolder;
    if (const std::string home = value("HOME"); !home.empty())
        return home + "/.local/share" + Subfolder;
    return {};
}

UtcTime FileJournal::SystemNow()
{
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

FileJournal::FileJournal(std::string folder, UtcTime runStart, long pid, Tell tell, Clock now,
    const std::string& nameLabels, FolderSync syncFolder)
    : folder_(std::move(folder)), runStart_(runStart), pid_(pid), tell_(std::move(tell)), now_(std::move(now)),
      syncFolder_(std::move(syncFolder))
{
    std::string name = JournalFileName(runStart_, pid_);
    if (!nameLabels.empty())
        name.insert(name.size() - 4, "-" + nameLabels);
    path_ = folder_.empty() ? std::string() : folder_ + "/" + name;
    pending_ = std::string(JournalHeader()) + "\r\n";
}

FileJournal::~FileJournal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileJournal::Open() { Flush(); }

void FileJournal::AppendSample(const JournalSample& sample) { Append(JournalRow{runStart_, now_(), sample}); }

void FileJournal::AppendPresetStore(const JournalPresetStore& store) { Append(JournalRow{runStart_, now_(), store}); }

void FileJournal::Append(const JournalRow& row)
{
    pending_ += FormatJournalRow(row);
    Flush();
}

void FileJournal::Flush()
{
    if (folder_.empty()) {
        if (!failing_) {
            failing_ = true;
            tell_(
                "The journal of this run cannot be created: there is no folder for it (HOME is not set; "
                "CHROMAMATCH_JOURNAL_DIR names one)" +
                std::string(GoesOn));
        }
        return;
    }
    if (fd_ < 0) {
        if (const int error = Create(); error != 0)
            return Fail("created", error);
    }
    if (const int error = SyncNewNames(); error != 0)
        return Fail("created", error);
    if (const int error = WritePending(); error != 0)
        return Fail("written", error);
    failing_ = false;
}

int FileJournal::Create()
{
    if (const int error = MakeFolders(folder_, JournalFolderMode(permissions_), unsynced_); error != 0)
        return error;
    // Never over an existing file: a name taken (another run of the same
    // second and process id, on a shared folder) gets a number.
    const std::string first = path_;
    for (int attempt = 2;; ++attempt) {
        // Readable by the user only (or the folder's group where the lab
        // chose so), whatever the umask and the folder's permissions:
        // observers' data may be personal.
        fd_ =
            ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, JournalFileMode(permissions_));
        if (fd_ >= 0) {
            if (const int error = ApplyJournalPermissions(fd_, folder_, permissions_); error != 0)
                tell_("The journal " + path_ +
                    " is readable by its owner only (0600): it cannot be given the "
                    "group of its folder (" +
                    std::strerror(error) + "). The program goes on");
            break;
        }
        if (errno != EEXIST || attempt > 100)
            return errno;
        path_ = first.substr(0, first.size() - 4) + "-" + std::to_string(attempt) + ".csv";
    }
    // The new name must survive a power cut too, not only the rows.
    unsynced_.push_back(folder_);
    return 0;
}

int FileJournal::SyncNewNames()
{
    // In the order made, each kept until its sync succeeds: one that failed
    // is tried again with the next row.
    while (!unsynced_.empty()) {
        if (const int error = syncFolder_(unsynced_.front()); error != 0)
            return error;
        unsynced_.erase(unsynced_.begin());
    }
    return 0;
}

int FileJournal::WritePending()
{
    // A failed attempt may have left part of a row: cut back to whole rows.
    if (cutBack_) {
        if (::ftruncate(fd_, goodSize_) != 0)
            return errno;
        cutBack_ = false;
    }
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t written = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
            static_cast<off_t>(goodSize_ + static_cast<long long>(done)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    if (::fdatasync(fd_) != 0)
        return errno;
    goodSize_ += static_cast<long long>(pending_.size());
    pending_.clear();
    return 0;
}

void FileJournal::Fail(const std::string& what, int error)
{
    // Cut back now, so that the file holds whole rows also if the run ends
    // before the next try.
    cutBack_ = fd_ >= 0 && ::ftruncate(fd_, goodSize_) != 0;
    if (failing_)
        return;
    failing_ = true;
    tell_("The journal " + path_ + " cannot be " + what + ": " + std::strerror(error) + GoesOn);
}

}  // namespace chromamatch
