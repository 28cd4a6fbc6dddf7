#include "console/RunRecordAtStart.h"

#include "experiment/ExperimentState.h"
#include "runrecord/RunRecord.h"
#include "runrecord/RunRecordFile.h"
#include "system/JournalFileModes.h"

#include <QString>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace chromamatch {

std::string WriteRunRecordAtStart(const std::string& journalPath, UtcTime start, std::string_view version,
    const EffectiveSettings& settings, const std::string& stimulusLibraryVersion, const ProfileFacts& profile,
    const StimulusOutputFacts& output, const VideoLookupTableFacts& videoTable)
{
    RunRecord record;
    record.programVersion = std::string(version);
    record.stimulusLibraryVersion = stimulusLibraryVersion;
    record.hostName = QSysInfo::machineHostName().toStdString();
    record.start = start;
    const std::size_t slash = journalPath.rfind('/');
    record.journal = slash == std::string::npos ? journalPath : journalPath.substr(slash + 1);
    record.settings = &settings;
    record.profile = profile;
    record.output = output;
    record.videoLookupTable = videoTable;
    record.stimulusLuminance = StimulusLuminance;

    const std::string path = RunRecordPath(journalPath);
    if (const int error = WriteRunRecord(path, RunRecordJson(record)); error != 0)
        return "The record of this run " + path + " cannot be written: " + std::strerror(error) +
            ". The program goes on; the journal holds the samples, but not the display set-up they were taken "
            "under";
    // Written 0600; the group's read, where the lab shares its journals,
    // comes after, so the record is never readable by more than meant.
    if (settings.JournalPermissions() != JournalPermissions::Private) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const int error = descriptor < 0
            ? errno
            : ApplyJournalPermissions(descriptor, path.substr(0, path.rfind('/')), settings.JournalPermissions());
        if (descriptor >= 0)
            ::close(descriptor);
        if (error != 0)
            return "The record of this run " + path +
                " is readable by its owner only (0600): it cannot be given "
                "the group of its folder (" +
                std::strerror(error) + "). The program goes on";
    }
    return {};
}

}  // namespace chromamatch
