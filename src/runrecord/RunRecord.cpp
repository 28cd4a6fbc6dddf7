#include "runrecord/RunRecord.h"

#include "report/JournalFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace chromamatch {

namespace {

QJsonValue Text(const std::string& text)
{
    return text.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(text));
}

QJsonObject Settings(const EffectiveSettings& settings)
{
    QJsonObject all;
    for (const EffectiveSetting& s : settings.All()) {
        QJsonObject one{{"value", Text(s.value)}, {"source", QString::fromStdString(s.Source())}};
        if (s.value.empty())
            one.insert("built_in", QString::fromUtf8(s.key->builtInMeaning.data(), s.key->builtInMeaning.size()));
        all.insert(QString::fromUtf8(s.key->key.data(), s.key->key.size()), one);
    }
    return all;
}

QJsonObject Profile(const ProfileFacts& profile)
{
    QJsonObject object{
        {"path", Text(profile.path)},
        {"sha256", Text(profile.sha256)},
        {"description", Text(profile.description)},
        {"class", Text(profile.deviceClass)},
        {"kind", Text(profile.kind)},
        {"calibration_curves",
            profile.calibrationCurves ? QJsonValue(*profile.calibrationCurves) : QJsonValue(QJsonValue::Null)},
    };
    // Always false: the stimulus library reads the file once and hashes the
    // bytes it uses. Kept for the readers of the records written before.
    if (!profile.path.empty())
        object.insert("changed_during_start_up", false);
    return object;
}

QJsonObject Output(const StimulusOutputFacts& output)
{
    QJsonObject object{{"kind", Text(output.kind)}};
    if (output.kind == "screen" || output.kind == "preview") {
        object.insert("name", Text(output.screenName));
        object.insert("geometry",
            QJsonObject{{"x", output.x}, {"y", output.y}, {"width", output.width}, {"height", output.height}});
        object.insert("depth", output.depth);
        object.insert("bits_per_channel", output.bitsPerChannel);
    }
    if (output.monitor) {
        object.insert("monitor",
            QJsonObject{{"vendor", Text(output.monitor->vendor)}, {"product", output.monitor->product},
                {"serial", Text(output.monitor->serial)}, {"name", Text(output.monitor->name)}});
    } else {
        object.insert("monitor", QJsonValue::Null);
    }
    return object;
}

QJsonObject VideoLookupTable(const VideoLookupTableFacts& table)
{
    return QJsonObject{{"state", Text(table.state)}, {"calibration_curves_in_software", table.curvesInSoftware},
        {"note", Text(table.note)}};
}

}  // namespace

QByteArray RunRecordJson(const RunRecord& record)
{
    const EffectiveSettings& settings = *record.settings;
    QJsonObject root{
        {"program", "chromamatch"},
        {"version", Text(record.programVersion)},
        {"stimulus_library_version", Text(record.stimulusLibraryVersion)},
        {"host", Text(record.hostName)},
        {"start_utc", Text(FormatUtcTime(record.start))},
        {"journal", Text(record.journal)},
        {"observer", Text(settings.Observer())},
        {"session", Text(settings.Session())},
        {"settings", Settings(settings)},
        {"profile", Profile(record.profile)},
        {"video_lookup_table", VideoLookupTable(record.videoLookupTable)},
        {"stimulus_output", Output(record.output)},
        {"dither", Text(settings.Get(Setting::StimulusDither).value)},
        {"white_luminance", settings.StimulusWhite()},
        {"stimulus_luminance", record.stimulusLuminance},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::string RunRecordPath(const std::string& journalPath)
{
    const std::string stem =
        journalPath.ends_with(".csv") ? journalPath.substr(0, journalPath.size() - 4) : journalPath;
    return stem + ".json";
}

}  // namespace chromamatch
