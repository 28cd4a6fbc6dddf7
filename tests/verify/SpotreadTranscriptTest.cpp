/*
 * Feeds text to SpotreadTranscript in pieces, as a terminal delivers it, and checks the events
 * Feed returns: their kinds, the XYZ read from result lines, the version and instrument facts, and
 * the text gathered for a calibration prompt. KindsOf runs one transcript across all the pieces of
 * a case, so an event whose text is split over several Feed calls must still come out once.
 * ParseResultLine is also checked on its own, for accepted and broken lines.
 */
#include "verify/SpotreadTranscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chromamatch {
namespace {

using Kind = SpotreadEventKind;

// The prompt ends in ": " with no line end, so it must be recognised while its line is still open.
constexpr char ReadingPrompt[] =
    "\nPlace instrument on spot to be measured,\nand hit [A-Z] to change mode, or\n"
    "Hit ESC or Q to exit, any other key to take a reading: ";

struct Case {
    const char* name;
    std::vector<std::string> pieces;  // as they arrive from the terminal
    std::vector<Kind> kinds;
};

// A fresh transcript per call; when all is given, every event is copied into it in the order it
// came.
std::vector<Kind> KindsOf(const std::vector<std::string>& pieces, std::vector<SpotreadEvent>* all = nullptr)
{
    SpotreadTranscript transcript;
    std::vector<Kind> kinds;
    for (const std::string& piece : pieces)
        for (const SpotreadEvent& event : transcript.Feed(piece)) {
            kinds.push_back(event.kind);
            if (all)
                all->push_back(event);
        }
    return kinds;
}

TEST(SpotreadTranscript, TellsEachLineAndPromptOnceHoweverTheTextIsSplit)
{
    const std::string result = " Result is XYZ: 12.345678 13.000000 14.500000, Yuv: 13.000000 0.197800 0.468300";
    // A trailing empty piece must not repeat a prompt already told; CR alone ends a line, but a CR
    // and LF in separate pieces end it once; an unended result line yields nothing yet; a result
    // line with a non-finite number counts as other text.
    const Case cases[] = {
        {"a prompt", {ReadingPrompt}, {Kind::ReadingPrompt}},
        {"a prompt in pieces, told once", {"Hit ESC or Q to exit, any other", " key to take a read", "ing: ", ""},
            {Kind::ReadingPrompt}},
        {"a result in CR LF", {std::string(ReadingPrompt) + "\r\n" + result + "\r\n\r\n"},
            {Kind::ReadingPrompt, Kind::Result}},
        {"a result split inside a number", {result.substr(0, 24), result.substr(24), "\r", "\n"}, {Kind::Result}},
        {"a result after the echoed key on the prompt's line",
            {"any other key to take a reading: ", " ", result + "\n"}, {Kind::ReadingPrompt, Kind::Result}},
        {"a result with a lone CR", {result + "\r"}, {Kind::Result}},
        {"a result not yet ended is not taken", {result}, {}},
        {"a misread", {"\nSpot read failed due to misread (Reading is inconsistent)\n"}, {Kind::Misread}},
        {"a communication problem", {"Spot read failed due to communication problem.\r\n"},
            {Kind::CommunicationProblem}},
        {"a calibration asked for, then its prompt",
            {"Spot read needs a calibration before continuing\nPlace cap on the instrument, or place on a dark "
             "surface,\n and then hit any key to continue,\n or hit Esc or Q to abort: "},
            {Kind::NeedsCalibration, Kind::CalibrationPrompt}},
        {"a calibration that can be skipped", {" or hit Esc or Q to abort, or S to skip: "}, {Kind::CalibrationPrompt}},
        {"a calibration completed", {"Calibration complete\n"}, {Kind::CalibrationComplete}},
        {"a retry prompt", {"Hit Esc or Q to give up, any other key to retry:"}, {Kind::RetryPrompt}},
        {"no instrument", {"No instrument at port 1\n"}, {Kind::NoInstrument}},
        {"a fatal error", {"Got fatal error 'Communications failure' (x)\n"}, {Kind::FatalError}},
        {"an error of spotread's own", {"spotread: Error - Reading CCMX/CCSS File 'a.ccmx' failed\n"},
            {Kind::FatalError}},
        {"the version line", {"Measure spot values, Version 2.3.1\n"}, {Kind::VersionLine}},
        {"the instrument's facts",
            {"Product Name:      i1 DisplayPro\nSerial Number:     1234\nFirmware Version:  2.28\n"},
            {Kind::InstrumentFact, Kind::InstrumentFact, Kind::InstrumentFact}},
        {"other text", {"Connecting to the instrument ..\n\n\a\n"}, {}},
        {"a result line whose numbers are broken is other text", {" Result is XYZ: 1.0 nan 2.0\n"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindsOf(c.pieces), c.kinds);
    }
}

TEST(SpotreadTranscript, ReadsSignedValuesOfTheResultLine)
{
    struct Values {
        const char* line;
        Xyz xyz;
    };
    const Values cases[] = {
        {" Result is XYZ: 12.345678 13.000000 14.500000, Yuv: 13.000000 0.197800 0.468300", {12.345678, 13, 14.5}},
        {" Result is XYZ: -0.012000 0.000000 -1.500000, D50 Lab: 0 0 0", {-0.012, 0, -1.5}},
        {"Result is XYZ: +1.5 2 3", {1.5, 2, 3}},
    };
    for (const Values& c : cases) {
        SCOPED_TRACE(c.line);
        Xyz xyz;
        // Values are compared exactly, so the parsed doubles must equal the literals; a leading
        // plus sign and any text after the third number are accepted.
        ASSERT_TRUE(ParseResultLine(c.line, xyz));
        EXPECT_EQ(xyz.x, c.xyz.x);
        EXPECT_EQ(xyz.y, c.xyz.y);
        EXPECT_EQ(xyz.z, c.xyz.z);
    }
    Xyz xyz;
    for (const char* broken :
        {" Result is XYZ: 1 2", " Result is XYZ: 1 2x 3", "Result is Y: 1", " Result is XYZ: inf 1 2"}) {
        SCOPED_TRACE(broken);
        // Rejected: fewer than three numbers, a number with trailing letters, a label other than
        // XYZ, and infinity.
        EXPECT_FALSE(ParseResultLine(broken, xyz));
    }
}

TEST(SpotreadTranscript, HandsACalibrationPromptOverWithTheLinesThatLedToIt)
{
    std::vector<SpotreadEvent> events;
    KindsOf({"Spot read needs a calibration before continuing\r\n",
                "Place cap on the instrument, or place on a dark surface,\r\n and then hit any key to continue,\r\n",
                " or hit Esc or Q to abort: "},
        &events);
    ASSERT_EQ(events.size(), 2u);
    // The prompt's text joins its lines with LF, drops each CR and each line's leading and
    // trailing spaces, including the prompt's final one.
    EXPECT_EQ(events[1].text,
        "Spot read needs a calibration before continuing\nPlace cap on the instrument, or place on a dark surface,\n"
        "and then hit any key to continue,\nor hit Esc or Q to abort:");
}

TEST(SpotreadTranscript, KeepsTheVersionAndEachFactsNameAndValue)
{
    std::vector<SpotreadEvent> events;
    KindsOf({"Measure spot values, Version 2.3.1\nSerial Number:     A-12 34\n"}, &events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value, "2.3.1");
    EXPECT_EQ(events[1].name, "Serial Number");
    // The value keeps its inner space while the padding after the colon is dropped.
    EXPECT_EQ(events[1].value, "A-12 34");
}

TEST(SpotreadTranscript, KeepsTheTextAsItCame)
{
    SpotreadTranscript transcript;
    transcript.Feed("a\r\n");
    transcript.Feed("b: ");
    // Text returns the input unchanged, CR LF and trailing space included.
    EXPECT_EQ(transcript.Text(), "a\r\nb: ");
}

}  // namespace
}  // namespace chromamatch
