#pragma once

#include "plot/JournalTrialStarts.h"
#include "report/JournalFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace chromamatch {

// A journal's text of the samples given, in the program's own layout; with
// trial starts, the two trial-start columns appended to every line (empty in
// a preset store). A store of preset slot 1 goes before sample storeBefore
// (1-based; 0: none).
inline std::string JournalText(const std::vector<Sample>& samples,
    const std::optional<std::vector<UvChromaticity>>& trialStarts = std::nullopt, int storeBefore = 0,
    int startSecond = 0)
{
    using namespace std::chrono;
    const UtcTime runStart = sys_days{year{2026} / 3 / 14} + hours{9} + seconds{startSecond};
    const auto withStarts = [&](std::string line, const std::string& extra) {
        if (!trialStarts)
            return line;
        line.insert(line.size() - 2, "," + extra);
        return line;
    };
    std::string text = withStarts(
        std::string(JournalHeader()) + "\r\n", std::string(TrialStartUColumn) + "," + std::string(TrialStartVColumn));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const UtcTime at = runStart + seconds{static_cast<long>(i) + 1};
        if (static_cast<int>(i) + 1 == storeBefore)
            text += withStarts(FormatJournalRow({runStart, at, JournalPresetStore{1, {0.2, 0.45, 0.01}}}), ",");
        const Sample& s = samples[i];
        const XyChromaticity xy = ChromaticityToXy(s.chosenU, s.chosenV);
        std::string extra;
        if (trialStarts) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.17g,%.17g", (*trialStarts)[i].u, (*trialStarts)[i].v);
            extra = buffer;
        }
        text += withStarts(
            FormatJournalRow({runStart, at, JournalSample{static_cast<int>(i) + 1, s, xy.x, xy.y, 1, 1, 1}}), extra);
    }
    return text;
}

}  // namespace chromamatch
