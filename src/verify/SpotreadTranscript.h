#pragma once

#include "verify/Colorimetry.h"

#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// What spotread's output says, one event per line or prompt.
enum class SpotreadEventKind {
    VersionLine,  // "Measure spot values, Version 2.3.1"
    InstrumentFact,  // "Serial Number:     1234567": name and value
    ReadingPrompt,  // "... any other key to take a reading: "
    Result,  // " Result is XYZ: X Y Z, ..."
    Misread,  // "Spot read failed due to misread (...)"
    CommunicationProblem,  // "Spot read failed due to communication problem."
    NeedsCalibration,  // "... needs a calibration ..." / "... needs calibration."
    CalibrationPrompt,  // "... or hit Esc or Q to abort: ", with the lines that led to it
    CalibrationComplete,
    RetryPrompt,  // "Hit Esc or Q to give up, any other key to retry:"
    NoInstrument,  // "No instrument at port 1"
    FatalError,  // "Got fatal error ...", "spotread: Error - ..."
};

struct SpotreadEvent {
    SpotreadEventKind kind;
    std::string text;  // the line (a prompt: its lines), without line ends
    Xyz xyz;  // Result only
    std::string name;  // InstrumentFact only: "Serial Number"
    std::string value;  // InstrumentFact: its value; VersionLine: the version
};

// Reads spotread's output as it arrives, in pieces of any size. Lines end in
// LF, CR LF or a lone CR (spotread's console output in raw mode); a prompt
// ends in no line end and is told by its last words, once. The values of the
// result line are printed with "%f": signed, six decimals, XYZ in cd/m2 in
// emissive mode. Keys echoed after a prompt are blanks and are skipped.
class SpotreadTranscript {
public:
    std::vector<SpotreadEvent> Feed(std::string_view bytes);

    // Everything fed so far, as it came.
    const std::string& Text() const { return text_; }

private:
    void Line(std::string_view line, std::vector<SpotreadEvent>& events);
    void Prompt(std::vector<SpotreadEvent>& events);

    std::string text_;
    std::string line_;  // the unfinished line
    std::size_t promptEnd_ = 0;  // the unfinished line up to here was a prompt, reported
    std::vector<std::string> context_;  // lines since the last event, for a calibration prompt
};

// The three numbers after "XYZ:" in a result line; false when the line holds
// no three finite numbers there.
bool ParseResultLine(std::string_view line, Xyz& xyz);

}  // namespace chromamatch
