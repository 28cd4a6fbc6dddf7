#include "console/RunRecordAtStart.h"

#include "experiment/ExperimentState.h"
#include "runrecord/RunRecord.h"
#include "runrecord/RunRecordFile.h"

#include <QString>
#include <QSysInfo>

#include <cstring>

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
    return {};
}

}  // namespace chromamatch
