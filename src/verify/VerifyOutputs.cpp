/*
 * Turns a run's readings and judgement into its outputs. It writes readings.csv and summary.csv as
 * unquoted, comma-joined fields in the order of their header constants. It also builds the verdict
 * text said at the end of a run and extends the JSON run record with a verification object. Every
 * number in the two CSVs and in the text goes through the same 9-significant-digit formatting, so
 * they agree digit for digit.
 */
#include "verify/VerifyOutputs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace chromamatch {

namespace {

std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::string ReadingRow(const std::vector<TestColour>& colours, const Reading& r)
{
    // at() throws std::out_of_range when the reading's index is not in the colour set, instead of
    // reading past the end.
    const TestColour& colour = colours.at(r.colour);
    // There are 19 fields in the order of ReadingsHeader. The clipped flag is written as 1 or 0,
    // and names go in unquoted, so a colour name must hold no comma or every later column shifts.
    std::string row = r.utc + "," + Number(r.elapsed) + "," + PhaseName(r.phase) + "," + std::to_string(r.block) + "," +
        colour.name + "," + ColourKindName(colour.kind) + "," + Number(colour.target.u) + "," +
        Number(colour.target.v) + "," + Number(colour.target.luminance) + "," + Number(r.shown.r) + "," +
        Number(r.shown.g) + "," + Number(r.shown.b) + "," + (r.shown.clipped ? "1" : "0") + "," + Number(r.xyz.x) +
        "," + Number(r.xyz.y) + "," + Number(r.xyz.z) + "," + Number(r.measured.u) + "," + Number(r.measured.v) + "," +
        Number(r.settle);
    return row;
}

void WriteReadingsCsv(std::ostream& out, const std::vector<TestColour>& colours, const std::vector<Reading>& readings)
{
    // The header comes first, then one row per reading in the vector's order, each ended by LF
    // alone.
    out << ReadingsHeader << "\n";
    for (const Reading& r : readings)
        out << ReadingRow(colours, r) << "\n";
}

void WriteSummaryCsv(std::ostream& out, const std::vector<TestColour>& colours, const Judgement& judgement)
{
    out << SummaryHeader << "\n";
    // Row i pairs colour i with summary i and stops at the shorter list; its 17 fields follow
    // SummaryHeader.
    for (std::size_t i = 0; i < colours.size() && i < judgement.colours.size(); ++i) {
        const TestColour& c = colours[i];
        const ColourSummary& s = judgement.colours[i];
        out << c.name << "," << ColourKindName(c.kind) << "," << Number(c.target.u) << "," << Number(c.target.v) << ","
            << Number(c.target.luminance) << "," << s.n << "," << Number(s.mean.u) << "," << Number(s.mean.v) << ","
            << Number(s.mean.luminance) << "," << Number(s.sd.u) << "," << Number(s.sd.v) << ","
            << Number(s.sd.luminance) << "," << Number(s.deltaUv) << "," << Number(s.deltaLuminance) << ","
            << Number(s.uncertaintyUv) << "," << Number(s.uncertaintyLuminance) << "," << ColourVerdictName(s.verdict)
            << "\n";
    }
}

std::string VerdictText(const Judgement& judgement, const Tolerances& tolerances)
{
    // Relative values are printed as percentages: a luminance tolerance of 0.02 shows as "2 %".
    std::string text = "chromamatch-verify: the display is " + std::string(OutcomeName(judgement.outcome)) +
        " (tolerance " + Number(tolerances.uv) + " in u'v', " + Number(100 * tolerances.luminance) +
        " % in Y; instrument repeatability " + Number(judgement.repeatability.uv) + " in u'v', " +
        Number(100 * judgement.repeatability.luminance) + " % in Y).\n";
    // Each reason goes on its own line, indented by two spaces.
    for (const std::string& reason : judgement.reasons)
        text += "  " + reason + "\n";
    text +=
        "chromamatch-verify: with a profile made with this same instrument, this tests the display's "
        "consistency with its profile, not its absolute accuracy.\n";
    return text;
}

QByteArray VerificationJson(const QByteArray& runRecord, const VerificationFacts& facts, const Judgement& judgement)
{
    // A run record that does not parse gives a null document whose object is empty, so the result
    // then holds only the verification object. A "verification" key already in the record is
    // replaced.
    QJsonObject record = QJsonDocument::fromJson(runRecord).object();
    QJsonObject instrument;
    instrument["spotread_version"] = Q(facts.instrument.spotreadVersion);
    QJsonArray command;
    for (const std::string& word : facts.instrument.command)
        command.append(Q(word));
    instrument["command"] = command;
    QJsonObject details;
    // Facts are copied in order; a name given twice keeps its last value, because each assignment
    // overwrites the key.
    for (const auto& [name, value] : facts.instrument.facts)
        details[Q(name)] = Q(value);
    instrument["reported"] = details;
    instrument["correction_file"] = Q(facts.instrument.correctionFile);
    instrument["correction_sha256"] = Q(facts.instrument.correctionSha256);
    instrument["retries"] = facts.instrument.retries;

    QJsonObject verification;
    verification["instrument"] = instrument;
    verification["colour_set"] = Q(facts.colourSet);
    verification["settle_s"] = facts.settleSeconds;
    verification["repeats"] = facts.repeats;
    verification["blocks"] = facts.blocks;
    verification["white_every"] = facts.whiteEvery;
    // JSON numbers are doubles, and the cast keeps any seed up to 2^53 exactly.
    verification["seed"] = static_cast<double>(facts.seed);
    verification["tolerance_uv"] = facts.tolerances.uv;
    verification["tolerance_Y_rel"] = facts.tolerances.luminance;
    verification["repeatability_uv"] = judgement.repeatability.uv;
    verification["repeatability_Y_rel"] = judgement.repeatability.luminance;
    verification["white_drift_uv"] = judgement.whiteDriftUv;
    verification["white_drift_Y_rel"] = judgement.whiteDriftLuminance;
    verification["outcome"] = OutcomeName(judgement.outcome);
    QJsonArray reasons;
    for (const std::string& reason : judgement.reasons)
        reasons.append(Q(reason));
    verification["reasons"] = reasons;
    verification["note"] =
        "A profile made with the same instrument is tested for consistency, not for absolute "
        "accuracy.";
    record["verification"] = verification;
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

}  // namespace chromamatch
