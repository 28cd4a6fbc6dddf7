#pragma once

#include "verify/ColourSet.h"
#include "verify/Verdict.h"
#include "verify/VerifyReading.h"

#include <QByteArray>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace chromamatch {

// readings.csv: a header, then one row per reading. Plain CSV that pandas
// reads as it is: "," between fields, "." as the decimal mark, LF line ends,
// 9 significant digits (a reading's 6 decimals and then some), colour names
// without commas.
inline constexpr char ReadingsHeader[] =
    "time_utc,elapsed_s,phase,block,colour,kind,target_u,target_v,target_Y,device_r,device_g,device_b,clipped,"
    "X,Y,Z,u,v,settle_s";
void WriteReadingsCsv(std::ostream& out, const std::vector<TestColour>& colours, const std::vector<Reading>& readings);
// One row of readings.csv, without its line end.
std::string ReadingRow(const std::vector<TestColour>& colours, const Reading& reading);

// summary.csv: one row per colour.
inline constexpr char SummaryHeader[] =
    "colour,kind,target_u,target_v,target_Y,n,mean_u,mean_v,mean_Y,sd_u,sd_v,sd_Y,delta_uv,delta_Y_rel,U_uv,"
    "U_Y_rel,verdict";
void WriteSummaryCsv(std::ostream& out, const std::vector<TestColour>& colours, const Judgement& judgement);

// What the record says of the instrument and of spotread.
struct InstrumentProvenance {
    std::string spotreadVersion;  // empty: unknown
    std::vector<std::string> command;  // spotread and its arguments
    std::vector<std::pair<std::string, std::string>> facts;  // "Serial Number", ...
    std::string correctionFile;  // -X, empty without
    std::string correctionSha256;  // lower-case hex
    int retries = 0;
};

// The verification's part of the JSON record: the instrument's provenance,
// the plan, the tolerances, the repeatability and the outcome with its
// reasons, and a note that a profile made with the same instrument is
// tested for consistency, not absolute accuracy.
struct VerificationFacts {
    InstrumentProvenance instrument;
    Tolerances tolerances;
    double settleSeconds = 0;
    int repeats = 0;
    int blocks = 0;
    int whiteEvery = 0;
    unsigned seed = 0;
    std::string colourSet;  // "standard" or the CSV's path
};
// `runRecord` is the program's run record (RunRecordJson); the result is it
// with a "verification" object added.
QByteArray VerificationJson(const QByteArray& runRecord, const VerificationFacts& facts, const Judgement& judgement);

// The lines said at the end of a run: the outcome, its reasons, and the
// note on what a verification with the profile's own instrument shows.
std::string VerdictText(const Judgement& judgement, const Tolerances& tolerances);

}  // namespace chromamatch
