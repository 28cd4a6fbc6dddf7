#include "runrecord/RunRecord.h"

#include "fakes/TemporaryDirectory.h"
#include "runrecord/RunRecordFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace chromamatch {

namespace {

QJsonObject Parsed(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

}  // namespace

TEST(RunRecord, HoldsTheRunTheSettingsWithTheirSourcesTheProfileAndTheOutput)
{
    TemporaryDirectory folder;
    const std::string lab = folder / "lab.conf";
    std::ofstream(lab) << "stimulus_white = 120.5\nstimulus_dither=off\n";
    const auto environment = [](const char* name) -> const char* {
        return std::string(name) == "CHROMAMATCH_OBSERVER" ? "AB" : nullptr;
    };
    const EffectiveSettings settings = EffectiveSettings::Resolve({lab}, environment);

    RunRecord record;
    record.programVersion = "9.8.7";
    record.stimulusLibraryVersion = "2.0.0";
    record.hostName = "lab-pc";
    record.start = UtcTime(std::chrono::milliseconds(1773479107250));  // 2026-03-14T09:05:07.250Z
    record.journal = "2026-03-14T090507Z-4711-observer-AB.csv";
    record.settings = &settings;
    record.profile = ProfileFacts{"/lab/display.icc", std::string(64, 'a'), "Lab display", "display", "table", true};
    record.output.kind = "screen";
    record.output.screenName = "HDMI-1";
    record.output.x = 1920;
    record.output.width = 1920;
    record.output.height = 1080;
    record.output.depth = 30;
    record.output.bitsPerChannel = 10;
    record.output.bitsSource = "x_visual";
    record.output.monitor = EdidIdentity{"DEL", 0xa134, "ABC123", "LAB MONITOR"};
    record.stimulusLuminance = 13;
    record.videoLookupTable.state = "identity";
    record.videoLookupTable.curvesInSoftware = true;
    record.videoLookupTable.note = "video lookup table of screen \"HDMI-1\" (RandR CRTC 63): identity";

    record.sourceCommit = "c49b215-dirty";
    record.profile.whiteX = 0.3127;
    record.profile.whiteY = 0.329;
    record.profile.created = "2024-05-02T13:45:00Z";

    const QJsonObject json = Parsed(RunRecordJson(record));
    EXPECT_EQ(json["version"].toString(), "9.8.7");
    EXPECT_EQ(json["source_commit"].toString(), "c49b215-dirty");
    EXPECT_EQ(json["profile"]["white_point"]["x"].toDouble(), 0.3127);
    EXPECT_EQ(json["profile"]["white_point"]["y"].toDouble(), 0.329);
    EXPECT_EQ(json["profile"]["created_utc"].toString(), "2024-05-02T13:45:00Z");
    EXPECT_EQ(json["stimulus_library_version"].toString(), "2.0.0");
    EXPECT_EQ(json["host"].toString(), "lab-pc");
    EXPECT_EQ(json["start_utc"].toString(), "2026-03-14T09:05:07.250Z");
    EXPECT_EQ(json["journal"].toString(), "2026-03-14T090507Z-4711-observer-AB.csv");
    EXPECT_EQ(json["observer"].toString(), "AB");
    EXPECT_TRUE(json["session"].isNull());
    const QJsonObject white = json["settings"]["stimulus_white"].toObject();
    EXPECT_EQ(white["value"].toString(), "120.5");
    EXPECT_EQ(white["source"].toString().toStdString(), lab + ", line 1");
    EXPECT_EQ(json["settings"]["stimulus_profile"]["built_in"].toString(), "the built-in sRGB profile");
    EXPECT_EQ(json["settings"]["observer"]["source"].toString(), "CHROMAMATCH_OBSERVER");
    EXPECT_EQ(json["profile"]["sha256"].toString().toStdString(), std::string(64, 'a'));
    EXPECT_EQ(json["profile"]["kind"].toString(), "table");
    EXPECT_EQ(json["profile"]["calibration_curves"].toBool(), true);
    EXPECT_EQ(json["profile"]["description"].toString(), "Lab display");
    EXPECT_EQ(json["profile"]["class"].toString(), "display");
    // The library reads the file once: the hash is always of the bytes in use.
    EXPECT_EQ(json["profile"]["changed_during_start_up"].toBool(true), false);
    EXPECT_EQ(json["video_lookup_table"]["state"].toString(), "identity");
    EXPECT_EQ(json["video_lookup_table"]["calibration_curves_in_software"].toBool(), true);
    EXPECT_EQ(json["video_lookup_table"]["note"].toString(),
        "video lookup table of screen \"HDMI-1\" (RandR CRTC 63): identity");
    EXPECT_EQ(json["stimulus_output"]["name"].toString(), "HDMI-1");
    EXPECT_EQ(json["stimulus_output"]["geometry"]["x"].toInt(), 1920);
    EXPECT_EQ(json["stimulus_output"]["bits_per_channel"].toInt(), 10);
    EXPECT_EQ(json["stimulus_output"]["bits_source"].toString(), "x_visual");
    EXPECT_EQ(json["stimulus_output"]["monitor"]["serial"].toString(), "ABC123");
    EXPECT_EQ(json["dither"].toString(), "off");
    EXPECT_EQ(json["white_luminance"].toDouble(), 120.5);
    EXPECT_EQ(json["stimulus_luminance"].toDouble(), 13);
}

// The disc's size and angle with where the screen's size came from, as the
// record states them, for each way the size and distance may be given.
TEST(RunRecord, StatesTheDiscsSizeAndVisualAngleWithTheirSources)
{
    TemporaryDirectory folder;
    struct Case {
        const char* name;
        std::string lab;  // the lab file's text
        const char* kind;  // the stimulus output's
        int edidWidthMm, edidHeightMm;  // 0: the EDID gives no size
        bool edid;  // the server has an EDID for the screen
        QJsonValue widthMm, heightMm, source, diameterMm, distanceMm, distanceSource, angle;
    };
    const QJsonValue null(QJsonValue::Null);
    // 935 px of a 1920 px wide screen: 935/1920 of its width.
    const double edidDiameter = 935.0 * 531 / 1920, setDiameter = 935.0 * 597.6 / 1920;
    const auto degrees = [](double size, double distance) { return 2 * std::atan(size / (2 * distance)) * 180 / M_PI; };
    const Case cases[] = {
        {"the EDID's size and a distance", "viewing_distance_mm = 570\n", "screen", 531, 299, true, 531, 299, "EDID",
            edidDiameter, 570, "viewing_distance_mm (FILE, line 1)", degrees(edidDiameter, 570)},
        {"the setting over the EDID's", "\nstimulus_screen_mm = 597.6x336.2\n", "screen", 531, 299, true, 597.6, 336.2,
            "stimulus_screen_mm (FILE, line 2)", setDiameter, null, null, null},
        {"the setting where the EDID has no size", "stimulus_screen_mm=597.6x336.2\nviewing_distance_mm=1000\n",
            "screen", 0, 0, true, 597.6, 336.2, "stimulus_screen_mm (FILE, line 1)", setDiameter, 1000,
            "viewing_distance_mm (FILE, line 2)", degrees(setDiameter, 1000)},
        {"no size anywhere: no millimetres, no angle", "viewing_distance_mm = 570\n", "screen", 0, 0, false, null, null,
            null, null, 570, "viewing_distance_mm (FILE, line 1)", null},
        {"the preview is scaled down: its size, but not the disc's", "viewing_distance_mm = 570\n", "preview", 531, 299,
            true, 531, 299, "EDID", null, 570, "viewing_distance_mm (FILE, line 1)", null},
        {"in memory: no screen", "stimulus_screen_mm = 597.6x336.2\n", "headless", 0, 0, false, null, null, null, null,
            null, null, null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lab = folder / "lab.conf";
        std::ofstream(lab) << c.lab;
        const EffectiveSettings settings = EffectiveSettings::Resolve({lab}, [](const char*) { return nullptr; });
        RunRecord record;
        record.settings = &settings;
        record.output.kind = c.kind;
        record.output.width = 1920;
        record.output.height = 1080;
        if (c.edid)
            record.output.monitor = EdidIdentity{"DEL", 1, "", "", c.edidWidthMm, c.edidHeightMm};
        record.disc = MeasureDisc(935, record.output, settings);

        const QJsonObject json = Parsed(RunRecordJson(record));
        const auto withFile = [&lab](const QJsonValue& value) {
            return value.isString() ? QJsonValue(value.toString().replace("FILE", QString::fromStdString(lab))) : value;
        };
        const QJsonValue size = json["stimulus_output"]["size_mm"];
        if (c.widthMm.isNull()) {
            EXPECT_TRUE(size.isNull()) << QJsonDocument(json).toJson().toStdString();
        } else {
            EXPECT_EQ(size["width"], c.widthMm);
            EXPECT_EQ(size["height"], c.heightMm);
            EXPECT_EQ(size["source"], withFile(c.source));
        }
        const QJsonObject disc = json["disc"].toObject();
        EXPECT_EQ(disc["diameter_px"].toDouble(), 935);
        EXPECT_EQ(disc["diameter_mm"], c.diameterMm);
        EXPECT_EQ(disc["viewing_distance_mm"], c.distanceMm);
        EXPECT_EQ(disc["viewing_distance_source"], withFile(c.distanceSource));
        if (c.angle.isNull())
            EXPECT_TRUE(disc["visual_angle_deg"].isNull());
        else
            EXPECT_DOUBLE_EQ(disc["visual_angle_deg"].toDouble(), c.angle.toDouble());
    }
}

TEST(RunRecord, VisualAngleIsTwiceTheArcTangentOfHalfTheSizeOverTheDistance)
{
    struct Case {
        const char* name;
        double sizeMm, distanceMm, degrees;
    };
    const Case cases[] = {
        // 2·570·tan(1°) = 19.898 mm subtends 2° at 570 mm.
        {"2 degrees at the usual 57 cm", 2 * 570 * std::tan(M_PI / 180), 570, 2},
        {"a size twice the distance: a right angle", 1000, 500, 90},
        // 1/1000 rad is 0.0572957795°; the arc tangent is a little less.
        {"a small size: just under size over distance in radians", 1, 1000, 0.0572957747},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(VisualAngleDegrees(c.sizeMm, c.distanceMm), c.degrees, 1e-9);
    }
}

// The end items: null while the run goes on (and after a kill), then the end
// time, the sample count and how it ended, every start item as it was.
TEST(RunRecord, AddsTheEndToEveryItemOfTheStart)
{
    const EffectiveSettings settings = EffectiveSettings::Resolve({}, [](const char*) { return nullptr; });
    RunRecord record;
    record.programVersion = "9.8.7";
    record.sourceCommit = "c49b215";
    record.settings = &settings;
    record.start = UtcTime(std::chrono::milliseconds(1773479107250));
    const QJsonObject atStart = Parsed(RunRecordJson(record));
    for (const char* item : {"end_utc", "samples", "ending"}) {
        ASSERT_TRUE(atStart.contains(item)) << item;
        EXPECT_TRUE(atStart[item].isNull()) << item;
    }

    struct Case {
        RunEnding how;
        const char* ending;
    };
    const Case cases[] = {{RunEnding::Close, "close"}, {RunEnding::Signal, "signal"},
        {RunEnding::DisplayLost, "display_lost"}, {RunEnding::Defect, "defect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        record.end = RunEnd{record.start + std::chrono::minutes(25) + std::chrono::milliseconds(5), 17, c.how};
        QJsonObject atEnd = Parsed(RunRecordJson(record));
        EXPECT_EQ(atEnd["end_utc"].toString(), "2026-03-14T09:30:07.255Z");
        EXPECT_EQ(atEnd["samples"].toInt(-1), 17);
        EXPECT_EQ(atEnd["ending"].toString(), c.ending);
        for (const char* item : {"end_utc", "samples", "ending"})
            atEnd.remove(item);
        QJsonObject startItems = atStart;
        for (const char* item : {"end_utc", "samples", "ending"})
            startItems.remove(item);
        EXPECT_EQ(atEnd, startItems);
    }
}

TEST(RunRecord, SaysWhereTheWindowsWereFoundOnceTheyWere)
{
    const EffectiveSettings settings = EffectiveSettings::Resolve({}, [](const char*) { return nullptr; });
    RunRecord record;
    record.settings = &settings;
    EXPECT_TRUE(Parsed(RunRecordJson(record))["window_placement"].isNull());

    WindowPlacementFacts placement;
    placement.control = {"DP-1", "DP-1", 0, 0, 1024, 768, true, true};
    record.placement = placement;
    QJsonObject json = Parsed(RunRecordJson(record))["window_placement"].toObject();
    EXPECT_EQ(json["control_window"].toObject(),
        (QJsonObject{{"screen", "DP-1"}, {"intended_screen", "DP-1"},
            {"geometry", QJsonObject{{"x", 0}, {"y", 0}, {"width", 1024}, {"height", 768}}}, {"full_screen", true},
            {"as_meant", true}}));
    EXPECT_TRUE(json["stimulus_window"].isNull()) << "in memory there is no stimulus window";

    placement.stimulus = PlacedWindowFacts{"DP-1", "HDMI-1", 0, 0, 1024, 768, true, false};
    placement.stimulusMoves = 1;
    record.placement = placement;
    json = Parsed(RunRecordJson(record))["window_placement"].toObject();
    const QJsonObject stimulus = json["stimulus_window"].toObject();
    EXPECT_EQ(stimulus["screen"].toString(), "DP-1");
    EXPECT_EQ(stimulus["intended_screen"].toString(), "HDMI-1");
    EXPECT_EQ(stimulus["as_meant"].toBool(true), false);
    EXPECT_EQ(json["stimulus_window_moves"].toInt(), 1);
}

TEST(RunRecord, WithoutAJournalItIsNamedForTheRunInTheReportFolder)
{
    const UtcTime start(std::chrono::milliseconds(1773479107250));
    EXPECT_EQ(RunRecordPathWithoutJournal("/home/lab", start, 4711),
        "/home/lab/chromamatch-run-2026-03-14T090507Z-4711.json");
}

TEST(RunRecord, IsWrittenWholePrivateAndWithoutLitter)
{
    TemporaryDirectory folder;
    const std::string path = RunRecordPath(folder / "2026-03-14T090507Z-4711.csv");
    EXPECT_EQ(path, folder / "2026-03-14T090507Z-4711.json");
    const QByteArray text = "{\n    \"program\": \"chromamatch\"\n}\n";
    ASSERT_EQ(WriteRunRecord(path, text), 0);

    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), text.toStdString());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_THAT(folder.Entries(), ::testing::ElementsAre("2026-03-14T090507Z-4711.json"));
}

TEST(RunRecord, AFolderThatIsNotThereIsAnErrorAndLeavesNothing)
{
    TemporaryDirectory folder;
    EXPECT_EQ(WriteRunRecord(folder / "missing/run.json", "{}"), ENOENT);
    EXPECT_THAT(folder.Entries(), ::testing::IsEmpty());
}

}  // namespace chromamatch
