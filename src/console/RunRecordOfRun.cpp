#include "console/RunRecordOfRun.h"

#include "experiment/ExperimentState.h"
#include "runrecord/RunRecordFile.h"
#include "stimulus/StimulusFacts.h"
#include "system/JournalFileModes.h"

#include <QString>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace chromamatch {

RunRecord RecordAtStart(const ProgramBuild& build, UtcTime start, const std::string& journalPath,
    const EffectiveSettings& settings, const std::string& stimulusLibraryVersion, const ProfileFacts& profile,
    const StimulusOutputFacts& output, const VideoLookupTableFacts& videoTable)
{
    RunRecord record;
    record.programVersion = std::string(build.version);
    record.sourceCommit = std::string(build.sourceCommit);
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
    record.disc = MeasureDisc(DiscDiameterPixels, output, settings);
    return record;
}

RunRecordOfRun::RunRecordOfRun(RunRecord record, std::string path, JournalPermissions permissions)
    : record_(std::move(record)), path_(std::move(path)), permissions_(permissions)
{}

std::string RunRecordOfRun::WriteAtStart()
{
    if (const int error = WriteRunRecord(path_, RunRecordJson(record_)); error != 0)
        return "The record of this run " + path_ + " cannot be written: " + std::strerror(error) +
            ". The program goes on; the journal holds the samples, but not the display set-up they were taken "
            "under";
    written_ = true;
    // Written 0600; the group's read, where the lab shares its journals,
    // comes after, so the record is never readable by more than meant. The
    // end's replacement keeps the mode and group it has then.
    if (permissions_ != JournalPermissions::Private) {
        const int descriptor = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const int error = descriptor < 0
            ? errno
            : ApplyJournalPermissions(descriptor, path_.substr(0, path_.rfind('/')), permissions_);
        if (descriptor >= 0)
            ::close(descriptor);
        if (error != 0)
            return "The record of this run " + path_ +
                " is readable by its owner only (0600): it cannot be given "
                "the group of its folder (" +
                std::strerror(error) + "). The program goes on";
    }
    return {};
}

std::string RunRecordOfRun::WritePlacement(const WindowPlacementFacts& placement)
{
    record_.placement = placement;
    if (!written_ || record_.end)
        return {};
    if (const int error = WriteRunRecord(path_, RunRecordJson(record_)); error != 0)
        return "Where the windows are cannot be added to the record of this run " + path_ + ": " + std::strerror(error);
    return {};
}

std::string RunRecordOfRun::WriteAtEnd(const RunEnd& end)
{
    if (!written_ || record_.end)
        return {};
    record_.end = end;
    if (const int error = WriteRunRecord(path_, RunRecordJson(record_)); error != 0)
        return "The end of this run cannot be added to its record " + path_ + ": " + std::strerror(error) +
            "; the record holds its start only";
    return {};
}

}  // namespace chromamatch
