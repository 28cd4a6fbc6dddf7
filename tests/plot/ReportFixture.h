#pragma once

#include "report/ReportParser.h"

#include <cstdio>
#include <string>

namespace chromamatch {

// A small report: a cross of four matches around (0.20, 0.47) under preset 1
// and three around (0.27, 0.49) under preset 7, whites and means apart from
// every chosen point so that no marker hides another.
inline ParsedReport SmallReport()
{
    ParsedReport r{};
    r.timestamp = "2026-03-14 9:05:07";
    r.samples = {
        {0.30, 0.40, 0.194, 0.470, 0.205, 0.480, 0.01, 1},
        {0.15, 0.50, 0.206, 0.470, 0.205, 0.480, 0.01, 1},
        {0.28, 0.42, 0.200, 0.464, 0.205, 0.480, 0.01, 1},
        {0.17, 0.40, 0.200, 0.476, 0.205, 0.480, 0.01, 1},
        {0.35, 0.52, 0.262, 0.484, 0.280, 0.500, 0.015, 7},
        {0.22, 0.40, 0.278, 0.486, 0.280, 0.500, 0.015, 7},
        {0.33, 0.38, 0.271, 0.498, 0.280, 0.500, 0.015, 7},
    };
    for (PresetSummary& s : r.summaries)
        s = {0.01, 0.01, 0, 0, 0, 0};
    return r;
}

// Matches spread across the gamut, far enough apart to stay distinct on the
// whole plane: a cross under preset 2 and a triangle under preset 4.
inline ParsedReport SpreadReport()
{
    ParsedReport r = SmallReport();
    r.samples = {
        {0.30, 0.40, 0.18, 0.42, 0.30, 0.50, 0.01, 2},
        {0.30, 0.40, 0.26, 0.42, 0.30, 0.50, 0.01, 2},
        {0.30, 0.40, 0.22, 0.38, 0.30, 0.50, 0.01, 2},
        {0.30, 0.40, 0.22, 0.46, 0.30, 0.50, 0.01, 2},
        {0.20, 0.40, 0.30, 0.40, 0.15, 0.50, 0.02, 4},
        {0.20, 0.40, 0.36, 0.46, 0.15, 0.50, 0.02, 4},
        {0.20, 0.40, 0.33, 0.50, 0.15, 0.50, 0.02, 4},
    };
    return r;
}

// The report's text in the writer's layout, with CR LF line ends. Numbers
// with 15 significant digits, as the general form writes values of the
// ranges used here.
inline std::string ReportText(const ParsedReport& r)
{
    auto number = [](double x) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", x);
        return std::string(buffer);
    };
    std::string text = r.timestamp + "\r\nsorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.\r\n";
    int i = 0;
    for (const Sample& s : r.samples) {
        text += std::to_string(++i) + ".";
        for (const double x : {s.nextStartU, s.nextStartV, s.chosenU, s.chosenV, s.whiteU, s.whiteV, s.radius})
            text += " " + number(x);
        text += " " + std::to_string(s.preset) + "\r\n";
    }
    text += std::string(91, '-') + "\r\nPres. uw' vw' avg-u' avg-v' sd-u' sd-v' \r\n";
    for (int n = 1; n <= 32; ++n) {
        const PresetSummary& s = r.summaries[n - 1];
        text += std::to_string(n);
        for (const double x : {s.whiteU, s.whiteV, s.meanU, s.meanV, s.sdU, s.sdV})
            text += " " + number(x);
        text += "\r\n";
    }
    return text;
}

// Replaces line n (1-based) of a CR LF text; an empty replacement removes it.
inline std::string WithLine(const std::string& text, int n, const std::string& replacement)
{
    std::size_t start = 0;
    for (int i = 1; i < n; ++i)
        start = text.find("\r\n", start) + 2;
    const std::size_t end = text.find("\r\n", start) + 2;
    return text.substr(0, start) + (replacement.empty() ? "" : replacement + "\r\n") + text.substr(end);
}

}  // namespace chromamatch
