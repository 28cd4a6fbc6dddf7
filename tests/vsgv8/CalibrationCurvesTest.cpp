// The calibration curves of a profile as the library applies them, and its
// judgement of the video card's lookup table against them, from readings
// made up here: no window system needed.
#include "CalibrationCurves.h"
#include "LookupTable.h"
#include "ProfileFiles.h"
#include "VideoLookupTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace chromamatch {

using namespace stimulus_test;
using vsgv8::CalibrationCurve;
using vsgv8::CalibrationCurves;
using vsgv8::CalibrationDecision;
using vsgv8::DecideCalibration;
using vsgv8::VideoTableReading;
using vsgv8::VideoTableState;

namespace {

// Curves that differ per channel, as a real calibration's do.
CalibrationCurves LabCurves()
{
    return CalibrationCurves({CalibrationCurve::Formula(0.8, 0, 1), CalibrationCurve::Formula(0.9, 0, 0.97),
        CalibrationCurve::Formula(1.1, 0.02, 1)});
}

using Transfer = std::function<double(int channel, double input)>;

// A table of `size` entries holding `transfer`, rounded to 16 bits and then
// cut to `bits` bits, as a driver that keeps fewer gives the table back.
VideoTableReading Ramps(const Transfer& transfer, std::size_t size = 256, int bits = 16)
{
    VideoTableReading reading;
    reading.kind = VideoTableReading::Kind::Ramps;
    reading.where = "screen \"DP-1\" (RandR CRTC 63)";
    const auto mask = static_cast<std::uint16_t>(0xffff << (16 - bits));
    for (int c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < size; ++i) {
            const double input = static_cast<double>(i) / static_cast<double>(size - 1);
            const auto value = static_cast<std::uint16_t>(std::lround(transfer(c, input) * 65535));
            reading.ramps[static_cast<std::size_t>(c)].push_back(value & mask);
        }
    return reading;
}

const Transfer Identity = [](int, double input) { return input; };

Transfer CurvesOf(const CalibrationCurves& curves)
{
    return [curves](int c, double input) { return curves.Channel(c, input); };
}

// `transfer` moved by `steps` steps of a 256-entry table (1/255) above the
// middle of the range, up to full scale.
Transfer Moved(Transfer transfer, double steps)
{
    return [transfer, steps](int c, double input) {
        const double value = transfer(c, input);
        return input > 0.5 ? std::min(1.0, value + steps / 255.0) : value;
    };
}

}  // namespace

TEST(CalibrationCurve, MapsAsTheIccDefinesIt)
{
    const CalibrationCurve table = CalibrationCurve::Table({0, 0.25, 1});
    const CalibrationCurve formula = CalibrationCurve::Formula(2.2, 0.1, 0.9);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        const CalibrationCurve& curve;
        double input;
        double expected;
    };
    const Case cases[] = {
        {"table: on an entry", table, 0.5, 0.25},
        {"table: linear between entries", table, 0.25, 0.125},
        {"table: linear in the last interval", table, 0.75, 0.625},
        {"table: the top entry", table, 1, 1},
        {"table: below 0 reads the first entry", table, -0.5, 0},
        {"table: above 1 reads the last entry", table, 1.5, 1},
        {"table: NaN reads the first entry", table, nan, 0},
        {"formula: min at 0", formula, 0, 0.1},
        {"formula: max at 1", formula, 1, 0.9},
        {"formula: in doubles between", formula, 0.3, 0.1 + 0.8 * std::pow(0.3, 2.2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(c.input), c.expected, 1e-15);
    }
}

TEST(CalibrationCurves, ApplyEachChannelItsOwnCurveAndNoneLeavesTheColour)
{
    const vsgv8::Rgb rgb{0.3, 0.5, 0.8};
    const vsgv8::Rgb none = CalibrationCurves().Apply(rgb);
    EXPECT_FALSE(CalibrationCurves().Present());
    EXPECT_EQ(none.r, 0.3);
    EXPECT_EQ(none.g, 0.5);
    EXPECT_EQ(none.b, 0.8);

    const vsgv8::Rgb curved = LabCurves().Apply(rgb);
    EXPECT_NEAR(curved.r, std::pow(0.3, 0.8), 1e-15);
    EXPECT_NEAR(curved.g, 0.97 * std::pow(0.5, 0.9), 1e-15);
    EXPECT_NEAR(curved.b, 0.02 + 0.98 * std::pow(0.8, 1.1), 1e-15);
}

// The curves as Little CMS writes them into a profile and the library reads
// them back: a table's 16-bit entries exactly, and linear between them; a
// formula in doubles (these parameters are exact in the tag's s15.16).
namespace {

// The curves of the profile file at `path`, read as the library reads it.
std::optional<CalibrationCurves> ReadCurves(const std::string& path, std::string& error)
{
    const std::optional<vsgv8::MonitorProfile> profile = vsgv8::MonitorProfile::Read(path, error);
    return profile ? CalibrationCurves::Read(*profile, error) : std::nullopt;
}

}  // namespace

TEST(CalibrationCurves, ReadFromAProfileAsTheTagHoldsThem)
{
    const std::string base =
        WriteRgbProfile("calibration-base", {0.3127, 0.3290, 1}, 2.2, false, WhiteRecord::ChromaticAdaptation);

    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 0.7);
    cmsToneCurve* tables[3] = {gamma, gamma, gamma};
    CalibrationCurves curves;
    std::string error;
    {
        auto read = ReadCurves(WriteWithCalibration(base, "calibration-table", tables), error);
        ASSERT_TRUE(read) << error;
        curves = *read;
    }
    ASSERT_TRUE(curves.Present());
    for (int i = 0; i < 255; ++i) {
        const double entry = std::lround(std::pow(i / 255.0, 0.7) * 65535) / 65535.0;
        const double next = std::lround(std::pow((i + 1) / 255.0, 0.7) * 65535) / 65535.0;
        ASSERT_NEAR(curves.Channel(1, i / 255.0), entry, 1e-12) << "entry " << i;
        ASSERT_NEAR(curves.Channel(1, (i + 0.25) / 255.0), entry + 0.25 * (next - entry), 1e-12) << "entry " << i;
    }
    cmsFreeToneCurve(gamma);

    cmsToneCurve* formulas[3] = {
        CalibrationFormula(2.5, 0.25, 0.75), CalibrationFormula(1, 0, 1), CalibrationFormula(0.5, 0, 0.5)};
    auto read = ReadCurves(WriteWithCalibration(base, "calibration-formula", formulas), error);
    ASSERT_TRUE(read) << error;
    for (double x : {0.0, 0.1, 0.37, 0.9, 1.0}) {
        EXPECT_NEAR(read->Channel(0, x), 0.25 + 0.5 * std::pow(x, 2.5), 1e-12) << x;
        EXPECT_NEAR(read->Channel(1, x), x, 1e-12) << x;
        EXPECT_NEAR(read->Channel(2, x), 0.5 * std::sqrt(x), 1e-12) << x;
    }
    for (cmsToneCurve* curve : formulas)
        cmsFreeToneCurve(curve);

    auto without = ReadCurves(base, error);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->Present());
    EXPECT_FALSE(ReadCurves(ProfilePath("no-such-profile").string(), error));
    EXPECT_NE(error.find("no-such-profile"), std::string::npos) << error;
    EXPECT_FALSE(CalibrationCurves::Read(vsgv8::MonitorProfile(), error)->Present());
}

TEST(VideoLookupTable, IsJudgedAgainstIdentityAndTheProfilesCurvesWithinOneStep)
{
    const CalibrationCurves curves = LabCurves();
    const CalibrationCurves none;
    // Within one step of identity everywhere (0.6 of a step at most).
    const CalibrationCurves nearIdentity({CalibrationCurve::Formula(1, 0, 1), CalibrationCurve::Formula(1, 0, 1),
        CalibrationCurve::Formula(1, 0, 0.998)});
    VideoTableReading unreadable;
    unreadable.kind = VideoTableReading::Kind::Unavailable;
    unreadable.where = "screen \"DP-1\"";
    unreadable.reason = "no RandR CRTC drives the screen";
    VideoTableReading empty = Ramps(Identity, 0);
    empty.kind = VideoTableReading::Kind::Ramps;

    struct Case {
        const char* name;
        const CalibrationCurves& curves;
        VideoTableReading reading;
        VideoTableState state;
        bool applyCurves;
        bool warn;
        const char* noteHas;  // a part of the note; null: no note
    };
    const Case cases[] = {
        {"no table (headless): the curves applied, silently", curves, {}, VideoTableState::None, true, false, nullptr},
        {"identity table: the curves applied", curves, Ramps(Identity), VideoTableState::Identity, true, false,
            ": identity; the profile's calibration curves are applied in software"},
        {"identity table of 1024 entries", curves, Ramps(Identity, 1024), VideoTableState::Identity, true, false,
            "identity"},
        {"the table holds the curves: not applied twice", curves, Ramps(CurvesOf(curves)),
            VideoTableState::ProfileCurves, false, false, "they are not applied a second time"},
        {"the curves as a 10-bit driver gives them back", curves, Ramps(CurvesOf(curves), 256, 10),
            VideoTableState::ProfileCurves, false, false, "calibration curves"},
        {"the curves in a table of 1024 entries", curves, Ramps(CurvesOf(curves), 1024), VideoTableState::ProfileCurves,
            false, false, "calibration curves"},
        {"the curves within one step", curves, Ramps(Moved(CurvesOf(curves), 0.9)), VideoTableState::ProfileCurves,
            false, false, "calibration curves"},
        {"the curves two steps off: another table", curves, Ramps(Moved(CurvesOf(curves), 2)), VideoTableState::Other,
            true, true, "2.0 from the curves"},
        {"another table (xrandr --gamma 0.8:1:1)", curves,
            Ramps([](int c, double input) { return c == 0 ? std::pow(input, 1 / 0.8) : input; }),
            VideoTableState::Other, true, true,
            "neither identity nor the profile's calibration curves (up to 20.9 steps from identity, 41.5 from the "
            "curves)"},
        {"all zero, as a virtual server gives: no ramps", curves, Ramps([](int, double) { return 0.0; }),
            VideoTableState::Unavailable, true, true, "256 entries, every one 0"},
        {"a ramp of no entries", curves, empty, VideoTableState::Unavailable, true, true, "0 entries"},
        {"no ramp can be read", curves, unreadable, VideoTableState::Unavailable, true, true,
            "screen \"DP-1\": no gamma ramp can be read (no RandR CRTC drives the screen); taken as identity; the "
            "profile's calibration curves are applied in software"},
        {"no curves, identity table", none, Ramps(Identity), VideoTableState::Identity, false, false,
            "identity; the profile has no calibration curves"},
        {"no curves, another table", none, Ramps(Moved(Identity, 3)), VideoTableState::Other, false, true,
            "(up to 3.0 steps from identity); it is left as it is"},
        {"curves near identity, identity table: the nearer wins", nearIdentity, Ramps(Identity),
            VideoTableState::Identity, true, false, "identity"},
        {"curves near identity, held by the table: the nearer wins", nearIdentity, Ramps(CurvesOf(nearIdentity)),
            VideoTableState::ProfileCurves, false, false, "calibration curves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalibrationDecision decision = DecideCalibration(c.curves, c.reading);
        EXPECT_EQ(decision.state, c.state);
        EXPECT_EQ(decision.applyCurves, c.applyCurves);
        EXPECT_EQ(decision.warn, c.warn);
        if (c.noteHas) {
            EXPECT_NE(decision.note.find(c.noteHas), std::string::npos) << decision.note;
            EXPECT_EQ(decision.note.find('\n'), std::string::npos) << decision.note;
        } else {
            EXPECT_EQ(decision.note, "");
        }
    }
}

// A strong calibration ends its curves between two output levels (a white
// of 5000 K cuts blue to some 215.5 of 255). The monitor still shows the
// level past the curve's end, a little more light than the curve's end
// gives; the profile, measured through the curves, only describes the light
// up to that end. The dither must count that level's light as the monitor
// continues its response there, not as the light of the curve's end, or it
// shows the colour up to half a level too bright in that channel.
TEST(CalibrationCurves, TheDitherCountsALevelPastACurvesEndByTheMonitorsContinuedResponse)
{
    // A monitor whose light is its received level, and curves that end
    // between levels: red at 215.5 of 255, green from 5.5.
    const CalibrationCurves curves({CalibrationCurve::Formula(1, 0, 215.5 / 255),
        CalibrationCurve::Formula(1, 5.5 / 255, 1), CalibrationCurve::Formula(1, 0, 1)});
    // The profile as measured through the curves.
    const auto forward = [&curves](vsgv8::Rgb drive) {
        const vsgv8::Rgb received = curves.Apply(drive);
        return vsgv8::XyzColour{received.r, received.g, received.b};
    };
    vsgv8::LookupTable table(vsgv8::DitherMode::Spatial, curves, forward);
    struct Case {
        const char* name;
        vsgv8::Rgb drive;
    };
    const Case cases[] = {
        {"red and green at their curves' ends", {1, 0, 0.5}},
        {"just inside the ends", {0.9995, 0.0005, 0.5}},
        {"within the curves' range", {0.5, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.Load(1, c.drive);
        const vsgv8::ScreenTile& tile = table.Tile(1, vsgv8::PixelFormat::Rgb8);
        std::array<double, 3> mean{};
        for (int row = 0; row < vsgv8::DitherTileSide; ++row)
            for (int column = 0; column < vsgv8::DitherTileSide; ++column)
                for (int channel = 0; channel < 3; ++channel)
                    mean[static_cast<std::size_t>(channel)] +=
                        vsgv8::LevelOf(tile.At(column, row), vsgv8::PixelFormat::Rgb8, channel) /
                        static_cast<double>(vsgv8::BlueNoiseCells);
        const vsgv8::XyzColour wanted = forward(c.drive);
        // One pixel of the tile's 4096 moves the mean by 1/4096 of a level.
        EXPECT_NEAR(mean[0], wanted.X * 255, 1e-3);
        EXPECT_NEAR(mean[1], wanted.Y * 255, 1e-3);
        EXPECT_NEAR(mean[2], wanted.Z * 255, 1e-3);
    }
}

}  // namespace chromamatch
