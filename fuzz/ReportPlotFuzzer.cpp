// The report and journal readers with the plot's grouping and mapping behind
// them, on any bytes (a text starting "run_start," is read as a journal of
// either layout, with or without the trial-start and kind columns): a text
// must either be refused or give a usable picture geometry (a finite view
// with a span, a bounded number of ticks, finite pixels for the points in
// view). Anything else, a crash, a
// sanitizer report, a leak, a run-away allocation or loop, is a finding.
#include "plot/CovarianceEllipse.h"
#include "plot/PlotMapping.h"
#include "plot/PolylineClip.h"
#include "plot/PresetGroups.h"
#include "plot/ReadRun.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace chromamatch;

namespace {

constexpr int MaxTicks = 10;

void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void CheckMapping(const PlotMapping& mapping, const QRectF& frame)
{
    const ViewWindow& v = mapping.View();
    Check(std::isfinite(v.uMin) && std::isfinite(v.uMax) && std::isfinite(v.vMin) && std::isfinite(v.vMax));
    Check(v.uMax > v.uMin && v.vMax > v.vMin);
    Check(std::isfinite(mapping.PixelsPerUnit()) && mapping.PixelsPerUnit() > 0);
    for (const Ticks& ticks : {TicksFor(v.uMin, v.uMax, MaxTicks), TicksFor(v.vMin, v.vMax, MaxTicks)}) {
        Check(ticks.values.size() <= MaxTicks + 1);
        for (const double t : ticks.values)
            Check(std::isfinite(t));
    }
    const QPointF centre = mapping.ToPixel((v.uMin + v.uMax) / 2, (v.vMin + v.vMax) / 2);
    Check(frame.adjusted(-1, -1, 1, 1).contains(centre));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PlotRun run;
    try {
        // No run record lies beside this name.
        run = ParseRunText(std::string(reinterpret_cast<const char*>(data), size), "/nonexistent/fuzz-input").run;
    } catch (const RunReadError& e) {
        Check(e.what()[0] != '\0');
        return 0;
    }
    Check(run.trialStarts.size() == run.samples.size());
    const QRectF frame(80, 100, 1100, 1000);
    const std::vector<PresetGroup> groups = GroupRuns(std::span<const PlotRun>(&run, 1), ColourBy::Run).groups;
    for (const bool starts : {false, true}) {
        const PlotMapping mapping(FitView(groups, starts), frame);
        CheckMapping(mapping, frame);
        for (const PresetGroup& g : groups) {
            Check(!g.samples.empty() && !g.whites.empty());
            const Ellipse e = CovarianceEllipse(g.chosen, 2.0);
            Check(std::isfinite(e.semiMajor) && std::isfinite(e.semiMinor));
            const QPointF centre = mapping.ToPixel(e.centreU, e.centreV);
            Check(std::isfinite(centre.x()) && std::isfinite(centre.y()));
            const double a = e.semiMajor * mapping.PixelsPerUnit();
            ClipPolyline(EllipsePolygon(centre, a, e.semiMinor * mapping.PixelsPerUnit(), e.angle), frame);
        }
    }
    return 0;
}
