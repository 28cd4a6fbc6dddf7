#pragma once

#include "verify/Verdict.h"
#include "verify/VerifyRun.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace chromamatch {

// Exit statuses of chromamatch-verify.
inline constexpr int VerifyExitVerified = 0;
inline constexpr int VerifyExitOutput = 1;  // an output could not be written
inline constexpr int VerifyExitUsage = 2;  // bad arguments or settings
inline constexpr int VerifyExitFailed = 3;
inline constexpr int VerifyExitInconclusive = 4;
inline constexpr int VerifyExitInstrument = 5;  // no reading: instrument, spotread or display

struct VerifyOptions {
    std::string spotread = "spotread";
    std::string displayType;  // -y
    std::string correction;  // -X
    std::string port;  // -c
    std::string colours;  // CSV of a lab's own colour set; empty: the standard set
    std::string output = ".";  // the folder of the outputs
    RunPlan plan;
    Tolerances tolerances;
    int retries = 3;
    double startTimeout = 60;  // s
    double readingTimeout = 30;  // s
};

// Reads the arguments after the program's name. Answers --help and
// --version itself; returns the exit status when the program ends there
// (those two, or a bad argument, said on `err`), nothing to go on.
std::optional<int> ParseVerifyCommandLine(const std::vector<std::string>& arguments, const char* version,
    const char* licence, std::ostream& out, std::ostream& err, VerifyOptions& options);

// spotread's arguments for a session: emissive, absolute, Y u'v' shown, -v
// for the instrument's provenance, and the lab's instrument options.
std::vector<std::string> SpotreadArguments(const VerifyOptions& options);

}  // namespace chromamatch
