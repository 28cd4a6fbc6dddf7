// The report parser with the plot's grouping and mapping behind it, on any
// bytes: a text must either be refused with a ReportParseError or give a
// usable picture geometry (a finite view with a span, a bounded number of
// ticks, finite pixels for the points in view). Anything else, a crash, a
// sanitizer report, a leak, a run-away allocation or loop, is a finding.
#include "plot/CovarianceEllipse.h"
#include "plot/PlotCommand.h"
#include "plot/PlotMapping.h"
#include "plot/PolylineClip.h"
#include "plot/PresetGroups.h"
#include "report/ReportParser.h"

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
    ParsedReport report;
    try {
        report = ParseReport(std::string_view(reinterpret_cast<const char*>(data), size), PlotChromaticityBound);
    } catch (const ReportParseError& e) {
        Check(e.what()[0] != '\0');
        return 0;
    }
    const QRectF frame(80, 100, 1100, 1000);
    const std::vector<PresetGroup> groups = GroupByPreset(report.samples);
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
