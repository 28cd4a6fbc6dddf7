#include "plot/SummaryTable.h"

#include "plot/PresetGroups.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace chromamatch {

namespace {

constexpr const char* Header =
    "run,observer,session,preset,n,mean_u,mean_v,sd_u,sd_v,ellipse_major,ellipse_minor,"
    "ellipse_angle,mean_distance_white\r\n";

std::string Real(double value)
{
    // 17 significant digits identify every double; to_chars ignores the locale.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    return std::string(text, result.ptr);
}

std::string Text(const std::string& value)
{
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string SummaryTableCsv(std::span<const PlotRun> runs)
{
    std::string table = Header;
    for (const PresetGroup& g : GroupRuns(runs, ColourBy::Run).groups) {
        const PlotRun& run = runs[g.series];
        const Ellipse e = CovarianceEllipse(g.chosen, 1.0);
        double distance = 0;
        for (const Sample& s : g.samples)
            distance += std::hypot(s.chosenU - s.whiteU, s.chosenV - s.whiteV);
        distance /= static_cast<double>(g.samples.size());
        table += Text(run.name) + "," + Text(run.observer) + "," + Text(run.session) + "," + std::to_string(g.preset) +
            "," + std::to_string(g.samples.size());
        for (const double value : {g.chosen.meanU, g.chosen.meanV, std::sqrt(g.chosen.varianceU),
                 std::sqrt(g.chosen.varianceV), e.semiMajor, e.semiMinor, e.angle * 180 / std::numbers::pi, distance})
            table += "," + Real(value);
        table += "\r\n";
    }
    return table;
}

}  // namespace chromamatch
