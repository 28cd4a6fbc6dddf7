#pragma once

#include "chromaticity/Plane.h"
#include "report/JournalFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace chromamatch {

// A row of the program's layout as the versions before the trial start and
// the kind wrote it: the first 16 columns, a store's sample number and flags
// empty.
inline std::string OriginalLayoutRow(std::string row)
{
    row.resize(row.size() - 2);
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = row.find(',', start);
        fields.push_back(row.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (fields[JournalColumns::Kind] == "store")
        for (const std::size_t blank : {1, 13, 14, 15})
            fields[blank].clear();
    std::string text;
    for (std::size_t i = 0; i < 16; ++i)
        text += (i == 0 ? "" : ",") + fields[i];
    return text + "\r\n";
}

// A journal's text of the samples given: with trial starts in the program's
// layout, without them in the original one. A store of preset slot 1 goes
// before sample storeBefore (1-based; 0: none).
inline std::string JournalText(const std::vector<Sample>& samples,
    const std::optional<std::vector<UvChromaticity>>& trialStarts = std::nullopt, int storeBefore = 0,
    int startSecond = 0)
{
    using namespace std::chrono;
    const UtcTime runStart = sys_days{year{2026} / 3 / 14} + hours{9} + seconds{startSecond};
    const auto inLayout = [&](const std::string& row) { return trialStarts ? row : OriginalLayoutRow(row); };
    std::string text =
        std::string(JournalHeader(trialStarts ? JournalLayout::Current : JournalLayout::Original)) + "\r\n";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const UtcTime at = runStart + seconds{static_cast<long>(i) + 1};
        if (static_cast<int>(i) + 1 == storeBefore)
            text += inLayout(
                FormatJournalRow({runStart, at, JournalPresetStore{1, {0.2, 0.45, 0.01}, static_cast<int>(i)}}));
        const Sample& s = samples[i];
        const XyChromaticity xy = ChromaticityToXy(s.chosenU, s.chosenV);
        // The original layout has no trial start; any will do before it is cut.
        const TrialStart start =
            trialStarts ? TrialStart{(*trialStarts)[i].u, (*trialStarts)[i].v} : TrialStart{s.nextStartU, s.nextStartV};
        text += inLayout(FormatJournalRow(
            {runStart, at, JournalSample{static_cast<int>(i) + 1, s, xy.x, xy.y, 1, 1, 1, start, true}}));
    }
    return text;
}

}  // namespace chromamatch
