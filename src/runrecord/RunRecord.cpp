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
        {"white_point",
            profile.whiteX && profile.whiteY ? QJsonValue(QJsonObject{{"x", *profile.whiteX}, {"y", *profile.whiteY}})
                                             : QJsonValue(QJsonValue::Null)},
        {"created_utc", Text(profile.created)},
    };
    // Always false: the stimulus library reads the file once and hashes the
    // bytes it uses. Kept for the readers of the records written before.
    if (!profile.path.empty())
        object.insert("changed_during_start_up", false);
    return object;
}

QJsonValue Number(const std::optional<double>& number)
{
    return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}

QJsonObject Output(const StimulusOutputFacts& output, const std::optional<ScreenSize>& size)
{
    QJsonObject object{{"kind", Text(output.kind)}};
    if (output.kind == "screen" || output.kind == "preview") {
        object.insert("name", Text(output.screenName));
        object.insert("geometry",
            QJsonObject{{"x", output.x}, {"y", output.y}, {"width", output.width}, {"height", output.height}});
        object.insert("depth", output.depth);
        object.insert("bits_per_channel", output.bitsPerChannel);
        object.insert("bits_source", Text(output.bitsSource));
    }
    object.insert("size_mm",
        size ? QJsonValue(
                   QJsonObject{{"width", size->widthMm}, {"height", size->heightMm}, {"source", Text(size->source)}})
             : QJsonValue(QJsonValue::Null));
    if (output.monitor) {
        object.insert("monitor",
            QJsonObject{{"vendor", Text(output.monitor->vendor)}, {"product", output.monitor->product},
                {"serial", Text(output.monitor->serial)}, {"name", Text(output.monitor->name)},
                {"width_mm", output.monitor->widthMm > 0 ? QJsonValue(output.monitor->widthMm) : QJsonValue()},
                {"height_mm", output.monitor->heightMm > 0 ? QJsonValue(output.monitor->heightMm) : QJsonValue()}});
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

QJsonObject PlacedWindow(const PlacedWindowFacts& window)
{
    return QJsonObject{{"screen", Text(window.screen)}, {"intended_screen", Text(window.intendedScreen)},
        {"geometry", QJsonObject{{"x", window.x}, {"y", window.y}, {"width", window.width}, {"height", window.height}}},
        {"full_screen", window.fullScreen}, {"as_meant", window.asMeant}};
}

QJsonValue Placement(const std::optional<WindowPlacementFacts>& placement)
{
    if (!placement)
        return QJsonValue::Null;
    return QJsonObject{{"control_window", PlacedWindow(placement->control)},
        {"stimulus_window", placement->stimulus ? QJsonValue(PlacedWindow(*placement->stimulus)) : QJsonValue()},
        {"stimulus_window_moves", placement->stimulusMoves}};
}

QJsonObject Disc(const DiscGeometry& disc)
{
    return QJsonObject{{"diameter_px", disc.diameterPixels}, {"diameter_mm", Number(disc.diameterMm)},
        {"viewing_distance_mm", Number(disc.viewingDistanceMm)},
        {"viewing_distance_source", Text(disc.viewingDistanceSource)},
        {"visual_angle_deg", Number(disc.visualAngleDegrees)}};
}

}  // namespace

QByteArray RunRecordJson(const RunRecord& record)
{
    const EffectiveSettings& settings = *record.settings;
    QJsonObject root{
        {"program", "chromamatch"},
        {"version", Text(record.programVersion)},
        {"source_commit", Text(record.sourceCommit)},
        {"stimulus_library_version", Text(record.stimulusLibraryVersion)},
        {"host", Text(record.hostName)},
        {"start_utc", Text(FormatUtcTime(record.start))},
        {"journal", Text(record.journal)},
        {"observer", Text(settings.Observer())},
        {"session", Text(settings.Session())},
        {"settings", Settings(settings)},
        {"profile", Profile(record.profile)},
        {"video_lookup_table", VideoLookupTable(record.videoLookupTable)},
        {"stimulus_output", Output(record.output, record.disc.screen)},
        {"disc", Disc(record.disc)},
        {"dither", Text(settings.Get(Setting::StimulusDither).value)},
        {"white_luminance", settings.StimulusWhite()},
        {"stimulus_luminance", record.stimulusLuminance},
        // Null until the run ends: a record left so was of a run killed
        // (SIGKILL) or cut off by a power cut.
        {"end_utc", record.end ? Text(FormatUtcTime(record.end->time)) : QJsonValue(QJsonValue::Null)},
        {"samples", record.end ? QJsonValue(record.end->samples) : QJsonValue(QJsonValue::Null)},
        {"ending", record.end ? QJsonValue(RunEndingName(record.end->how)) : QJsonValue(QJsonValue::Null)},
        {"window_placement", Placement(record.placement)},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::string RunRecordPath(const std::string& journalPath)
{
    const std::string stem =
        journalPath.ends_with(".csv") ? journalPath.substr(0, journalPath.size() - 4) : journalPath;
    return stem + ".json";
}

std::string RunRecordPathWithoutJournal(const std::string& reportFolder, UtcTime runStart, long pid)
{
    return RunRecordPath(reportFolder + "/chromamatch-run-" + JournalFileName(runStart, pid));
}

const char* RunEndingName(RunEnding how)
{
    switch (how) {
    case RunEnding::Close:
        return "close";
    case RunEnding::Signal:
        return "signal";
    case RunEnding::DisplayLost:
        return "display_lost";
    case RunEnding::Defect:
        return "defect";
    }
    return "unknown";
}

}  // namespace chromamatch
