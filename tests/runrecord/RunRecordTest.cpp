#include "runrecord/RunRecord.h"

#include "fakes/TemporaryDirectory.h"
#include "runrecord/RunRecordFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    record.output.monitor = EdidIdentity{"DEL", 0xa134, "ABC123", "LAB MONITOR"};
    record.stimulusLuminance = 13;
    record.videoLookupTable.state = "identity";
    record.videoLookupTable.curvesInSoftware = true;
    record.videoLookupTable.note = "video lookup table of screen \"HDMI-1\" (RandR CRTC 63): identity";

    const QJsonObject json = Parsed(RunRecordJson(record));
    EXPECT_EQ(json["version"].toString(), "9.8.7");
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
    EXPECT_EQ(json["stimulus_output"]["monitor"]["serial"].toString(), "ABC123");
    EXPECT_EQ(json["dither"].toString(), "off");
    EXPECT_EQ(json["white_luminance"].toDouble(), 120.5);
    EXPECT_EQ(json["stimulus_luminance"].toDouble(), 13);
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
