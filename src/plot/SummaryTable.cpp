#include "plot/SummaryTable.h"

#include "plot/GamutOutline.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

namespace chromamatch {

namespace {

constexpr const char* Header =
    "run,observer,session,runs,preset,n,white_u,white_v,radius,mean_u,mean_v,sd_u,sd_v,sd_u_sample,sd_v_sample,"
    "ellipse_major,ellipse_minor,ellipse_angle,mean_distance_white,n_in_gamut,n_in_monitor\r\n";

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

// Crossing count (even-odd) of a closed outline: whether (u, v) lies inside.
bool Inside(std::span<const UvChromaticity> outline, double u, double v)
{
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const UvChromaticity& a = outline[i];
        const UvChromaticity& b = outline[j];
        if ((a.v > v) != (b.v > v) && u < (b.u - a.u) * (v - a.v) / (b.v - a.v) + a.u)
            inside = !inside;
    }
    return inside;
}

struct RowLabels {
    std::string run;
    std::string observer;
    std::string session;
    std::string runs;
};

}  // namespace

GroupSummary SummarizeGroup(const PresetGroup& group, std::span<const UvChromaticity> monitor)
{
    GroupSummary s;
    s.preset = group.preset;
    s.chosen = group.chosen;
    s.runs = group.runs;
    const auto gamut = GamutCorners();
    for (const Sample& sample : group.samples) {
        s.distanceSum += std::hypot(sample.chosenU - sample.whiteU, sample.chosenV - sample.whiteV);
        s.inGamut += Inside(gamut, sample.chosenU, sample.chosenV) ? 1 : 0;
        s.inMonitor += !monitor.empty() && Inside(monitor, sample.chosenU, sample.chosenV) ? 1 : 0;
    }
    s.severalWhites = group.whites.size() > 1;
    if (group.whites.size() == 1)
        s.white = group.whites.front();
    return s;
}

GroupSummary Pooled(const GroupSummary& a, const GroupSummary& b)
{
    if (a.chosen.count == 0)
        return b;
    if (b.chosen.count == 0)
        return a;
    GroupSummary p = a;
    const double na = a.chosen.count, nb = b.chosen.count, n = na + nb;
    const double du = b.chosen.meanU - a.chosen.meanU, dv = b.chosen.meanV - a.chosen.meanV;
    PointStatistics& c = p.chosen;
    c.count = a.chosen.count + b.chosen.count;
    c.meanU = a.chosen.meanU + du * nb / n;
    c.meanV = a.chosen.meanV + dv * nb / n;
    // Population moments: n * variance is the sum of squared deviations.
    c.varianceU = (na * a.chosen.varianceU + nb * b.chosen.varianceU + du * du * na * nb / n) / n;
    c.varianceV = (na * a.chosen.varianceV + nb * b.chosen.varianceV + dv * dv * na * nb / n) / n;
    c.covarianceUV = (na * a.chosen.covarianceUV + nb * b.chosen.covarianceUV + du * dv * na * nb / n) / n;
    p.distanceSum += b.distanceSum;
    p.inGamut += b.inGamut;
    p.inMonitor += b.inMonitor;
    const bool sameWhite = a.white && b.white && a.white->whiteU == b.white->whiteU &&
        a.white->whiteV == b.white->whiteV && a.white->radius == b.white->radius;
    p.severalWhites = a.severalWhites || b.severalWhites || !sameWhite;
    if (p.severalWhites)
        p.white.reset();
    p.runs.insert(p.runs.end(), b.runs.begin(), b.runs.end());
    return p;
}

namespace {

std::string SummaryRow(const RowLabels& labels, const GroupSummary& g, bool withMonitor)
{
    const std::size_t n = static_cast<std::size_t>(g.chosen.count);
    const Ellipse e = CovarianceEllipse(g.chosen, 1.0);
    std::string row = Text(labels.run) + "," + Text(labels.observer) + "," + Text(labels.session) + "," +
        Text(labels.runs) + "," + std::to_string(g.preset) + "," + std::to_string(n);
    if (g.white)
        row += "," + Real(g.white->whiteU) + "," + Real(g.white->whiteV) + "," + Real(g.white->radius);
    else
        row += ",,,";
    row += "," + Real(g.chosen.meanU) + "," + Real(g.chosen.meanV) + "," + Real(std::sqrt(g.chosen.varianceU)) + "," +
        Real(std::sqrt(g.chosen.varianceV));
    // Bessel's correction of the population variance.
    const double bessel = n > 1 ? static_cast<double>(n) / static_cast<double>(n - 1) : 0;
    if (n > 1)
        row += "," + Real(std::sqrt(g.chosen.varianceU * bessel)) + "," + Real(std::sqrt(g.chosen.varianceV * bessel));
    else
        row += ",,";
    for (const double value :
        {e.semiMajor, e.semiMinor, e.angle * 180 / std::numbers::pi, g.distanceSum / static_cast<double>(n)})
        row += "," + Real(value);
    row += "," + std::to_string(g.inGamut) + "," + (withMonitor ? std::to_string(g.inMonitor) : std::string());
    return row + "\r\n";
}

}  // namespace

RunSummary SummarizeRun(const PlotRun& run, std::size_t index, std::span<const UvChromaticity> monitorGamut)
{
    RunSummary summary{run.name, run.observer, run.session, run.source, {}};
    for (PresetGroup& g : GroupRuns(std::span<const PlotRun>(&run, 1), ColourBy::Preset).groups) {
        g.runs = {index};
        summary.presets.push_back(SummarizeGroup(g, monitorGamut));
    }
    return summary;
}

std::string SummaryTableOf(std::span<const RunSummary> runs, ColourBy by, bool withMonitor)
{
    struct Row {
        RowLabels labels;
        std::map<int, GroupSummary> presets;
    };
    std::vector<Row> rows;
    std::map<std::string, std::size_t> observers;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const RunSummary& run = runs[r];
        std::size_t at = rows.size();
        if (by == ColourBy::Run)
            rows.push_back({{run.name, run.observer, run.session, {}}, {}});
        else if (by == ColourBy::Observer) {
            // Keyed apart from every label: two unlabelled runs never pool.
            const std::string key = run.observer.empty() ? std::string(1, '\0') + std::to_string(r) : run.observer;
            const auto [found, added] = observers.try_emplace(key, rows.size());
            if (added)
                rows.push_back({{run.observer.empty() ? run.name : run.observer, run.observer, {}, {}}, {}});
            at = found->second;
        } else {
            if (rows.empty())
                rows.push_back({{runs.size() == 1 ? run.name : "all runs", {}, {}, {}}, {}});
            at = 0;
        }
        for (const GroupSummary& g : run.presets) {
            const auto [found, added] = rows[at].presets.try_emplace(g.preset, g);
            if (!added)
                found->second = Pooled(found->second, g);
        }
    }
    std::string table = Header;
    for (Row& row : rows)
        for (const auto& [preset, g] : row.presets) {
            RowLabels labels = row.labels;
            for (const std::size_t r : g.runs)
                labels.runs += (labels.runs.empty() ? "" : "; ") + runs[r].source;
            table += SummaryRow(labels, g, withMonitor);
        }
    return table;
}

std::string SummaryTableCsv(std::span<const PlotRun> runs, ColourBy by, std::span<const UvChromaticity> monitorGamut)
{
    std::vector<RunSummary> summaries;
    summaries.reserve(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r)
        summaries.push_back(SummarizeRun(runs[r], r, monitorGamut));
    return SummaryTableOf(summaries, by, !monitorGamut.empty());
}

}  // namespace chromamatch
