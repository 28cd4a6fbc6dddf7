#include "verify/SpotreadTranscript.h"

#include <charconv>
#include <cmath>

namespace chromamatch {

namespace {

// spotread's own words (ArgyllCMS 2.x), matched as parts of a line so that a
// version that adds text around them is still read.
constexpr std::string_view ResultMark = "Result is XYZ:";
constexpr std::string_view VersionMark = "Version ";
constexpr std::string_view VersionLineStart = "Measure spot values";
constexpr std::string_view ReadingPromptEnd = "to take a reading:";
// A calibration's own retry ("Hit any key to retry, or Esc or Q to abort:")
// is the operator's too.
constexpr std::string_view CalibrationPromptEnds[] = {"Esc or Q to abort:", "Esc or Q to abort, or S to skip:"};
constexpr std::string_view RetryPromptEnds[] = {"any other key to retry:"};
// Provenance lines of -v; each instrument's driver prints its own subset.
constexpr std::string_view FactNames[] = {"Product Name", "Instrument Type", "Serial Number", "Serial No",
    "Firmware Version", "Firmware Date", "SW Version", "Hardware Version"};

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool ContainsNoCase(std::string_view text, std::string_view part)
{
    if (part.size() > text.size())
        return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < part.size() && same; ++j) {
            const auto a = static_cast<unsigned char>(text[i + j]);
            const auto b = static_cast<unsigned char>(part[j]);
            same = (a | 0x20) == (b | 0x20) || a == b;
        }
        if (same)
            return true;
    }
    return false;
}

}  // namespace

bool ParseResultLine(std::string_view line, Xyz& xyz)
{
    const auto at = line.find(ResultMark);
    if (at == std::string_view::npos)
        return false;
    const char* cursor = line.data() + at + ResultMark.size();
    const char* end = line.data() + line.size();
    double values[3];
    for (double& value : values) {
        while (cursor < end && (*cursor == ' ' || *cursor == '\t'))
            ++cursor;
        // from_chars takes no leading '+'; "%f" never prints one, but a
        // hand-made log may.
        if (cursor < end && *cursor == '+')
            ++cursor;
        const auto [stop, status] = std::from_chars(cursor, end, value);
        if (status != std::errc() || !std::isfinite(value))
            return false;
        cursor = stop;
        if (cursor < end && *cursor != ' ' && *cursor != '\t' && *cursor != ',')
            return false;
    }
    xyz = {values[0], values[1], values[2]};
    return true;
}

std::vector<SpotreadEvent> SpotreadTranscript::Feed(std::string_view bytes)
{
    std::vector<SpotreadEvent> events;
    text_.append(bytes);
    for (const char c : bytes) {
        if (c == '\n' || c == '\r') {
            Prompt(events);
            // What follows a prompt on its line (an echoed key, or output
            // that spotread printed without a line end first) is a line of
            // its own.
            if (line_.size() > promptEnd_)
                Line(std::string_view(line_).substr(promptEnd_), events);
            line_.clear();
            promptEnd_ = 0;
            continue;
        }
        // Other control bytes (a terminal's bell, an echoed escape) carry nothing.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            continue;
        line_.push_back(c);
    }
    Prompt(events);
    return events;
}

void SpotreadTranscript::Prompt(std::vector<SpotreadEvent>& events)
{
    const std::string_view line = Trimmed(std::string_view(line_).substr(promptEnd_));
    auto prompt = [&](SpotreadEventKind kind) {
        SpotreadEvent event{kind, {}, {}, {}, {}};
        for (const std::string& before : context_)
            event.text += before + "\n";
        event.text += std::string(line);
        context_.clear();
        events.push_back(std::move(event));
        promptEnd_ = line_.size();
    };
    if (EndsWith(line, ReadingPromptEnd))
        return prompt(SpotreadEventKind::ReadingPrompt);
    for (const std::string_view end : CalibrationPromptEnds)
        if (EndsWith(line, end))
            return prompt(SpotreadEventKind::CalibrationPrompt);
    for (const std::string_view end : RetryPromptEnds)
        if (EndsWith(line, end))
            return prompt(SpotreadEventKind::RetryPrompt);
}

void SpotreadTranscript::Line(std::string_view raw, std::vector<SpotreadEvent>& events)
{
    const std::string_view line = Trimmed(raw);
    if (line.empty())
        return;
    auto event = [&](SpotreadEventKind kind) {
        events.push_back({kind, std::string(line), {}, {}, {}});
        context_.clear();
    };

    if (Contains(line, ResultMark)) {
        Xyz xyz;
        if (ParseResultLine(line, xyz)) {
            events.push_back({SpotreadEventKind::Result, std::string(line), xyz, {}, {}});
            context_.clear();
            return;
        }
    }
    if (Contains(line, "failed due to misread"))
        return event(SpotreadEventKind::Misread);
    if (Contains(line, "failed due to communication problem"))
        return event(SpotreadEventKind::CommunicationProblem);
    if (Contains(line, "No instrument at port") || Contains(line, "no instrument detected"))
        return event(SpotreadEventKind::NoInstrument);
    if (Contains(line, "Got fatal error") || Contains(line, "Error - ") ||
        Contains(line, "Failed to initialise communications"))
        return event(SpotreadEventKind::FatalError);
    if (ContainsNoCase(line, "needs a calibration") || ContainsNoCase(line, "needs calibration")) {
        event(SpotreadEventKind::NeedsCalibration);
        // The prompt that follows shows this line too: it is what the
        // operator is asked to do it for.
        context_.push_back(std::string(line));
        return;
    }
    if (ContainsNoCase(line, "calibration complete"))
        return event(SpotreadEventKind::CalibrationComplete);
    if (line.substr(0, VersionLineStart.size()) == VersionLineStart) {
        const auto at = line.find(VersionMark);
        if (at != std::string_view::npos) {
            events.push_back({SpotreadEventKind::VersionLine, std::string(line), {}, {},
                std::string(line.substr(at + VersionMark.size()))});
            return;
        }
    }
    const auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view name = Trimmed(line.substr(0, colon));
        for (const std::string_view fact : FactNames)
            if (name == fact) {
                events.push_back({SpotreadEventKind::InstrumentFact, std::string(line), {}, std::string(name),
                    std::string(Trimmed(line.substr(colon + 1)))});
                return;
            }
    }
    // Instructions ("Place cap on the instrument, ...") lead to a prompt.
    constexpr std::size_t KeptContext = 6;
    context_.push_back(std::string(line));
    if (context_.size() > KeptContext)
        context_.erase(context_.begin());
}

}  // namespace chromamatch
