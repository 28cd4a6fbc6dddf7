#include "plot/PlotMapping.h"

#include "plot/GamutOutline.h"

#include <algorithm>
#include <cmath>

namespace chromamatch {

namespace {

// Margin around the data, as a share of its span on each side.
constexpr double MarginShare = 0.08;
// Smallest span shown: a single sample with R = 0 still gets a readable view
// (about 12 plane pixels).
constexpr double MinimumSpan = 0.01;

struct Bounds {
    double uMin = INFINITY, uMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
    void add(double u, double v, double du = 0, double dv = 0)
    {
        uMin = std::min(uMin, u - du);
        uMax = std::max(uMax, u + du);
        vMin = std::min(vMin, v - dv);
        vMax = std::max(vMax, v + dv);
    }
    bool empty() const { return !(uMin <= uMax); }
};

}  // namespace

ViewWindow FullView() { return {0.0, 0.65, 0.0, 0.65}; }

ViewWindow FitView(std::span<const PresetGroup> groups, bool withStartPoints)
{
    Bounds b;
    for (const PresetGroup& group : groups) {
        for (const Sample& s : group.samples)
            b.add(s.chosenU, s.chosenV);
        if (withStartPoints)
            for (const StartPair& p : group.starts)
                b.add(p.start.u, p.start.v);
        for (const ReferenceWhite& w : group.whites)
            b.add(w.whiteU, w.whiteV, std::abs(w.radius), std::abs(w.radius));
        // Half-extents of the rotated 2-SD ellipse along u' and v'.
        const Ellipse e = CovarianceEllipse(group.chosen, 2.0);
        const double c = std::cos(e.angle), s = std::sin(e.angle);
        b.add(e.centreU, e.centreV, std::hypot(e.semiMajor * c, e.semiMinor * s),
            std::hypot(e.semiMajor * s, e.semiMinor * c));
    }
    if (b.empty())
        for (const UvChromaticity& corner : GamutCorners())
            b.add(corner.u, corner.v);

    const double spanU = std::max(b.uMax - b.uMin, MinimumSpan);
    const double spanV = std::max(b.vMax - b.vMin, MinimumSpan);
    if (!std::isfinite(spanU) || !std::isfinite(spanV))
        return FullView();
    const double midU = (b.uMin + b.uMax) / 2, midV = (b.vMin + b.vMax) / 2;
    const double halfU = spanU * (0.5 + MarginShare), halfV = spanV * (0.5 + MarginShare);
    return {midU - halfU, midU + halfU, midV - halfV, midV + halfV};
}

double TextPixels(const PlotLayout& layout, double factor)
{
    return layout.unit * (1 + (factor - 1) * layout.textSpread);
}

std::vector<QRectF> PanelFrames(const QRectF& frame, std::size_t count, double gap, double labelGap)
{
    if (count <= 1)
        return {frame};
    // Columns for panels of about the frame's own shape.
    const double aspect = frame.width() / std::max(frame.height(), 1.0);
    const auto columns = static_cast<std::size_t>(
        std::clamp(std::ceil(std::sqrt(static_cast<double>(count) * aspect)), 1.0, static_cast<double>(count)));
    const std::size_t rows = (count + columns - 1) / columns;
    const double width = (frame.width() - gap * static_cast<double>(columns - 1)) / static_cast<double>(columns);
    const double height =
        (frame.height() - labelGap * static_cast<double>(rows - 1)) / static_cast<double>(rows) - labelGap;
    std::vector<QRectF> panels;
    for (std::size_t i = 0; i < count; ++i) {
        const double left = frame.left() + static_cast<double>(i % columns) * (width + gap);
        const double top = frame.top() + labelGap + static_cast<double>(i / columns) * (height + 2 * labelGap);
        panels.emplace_back(left, top, std::max(width, 1.0), std::max(height, 1.0));
    }
    return panels;
}

PlotLayout LayoutFor(QSizeF image, bool withTitle, std::size_t panelCount)
{
    PlotLayout l;
    const double w = image.width(), h = image.height();
    l.unit = std::max(h, w * 0.75) / 60.0;
    l.stroke = l.unit;
    l.image = image;
    const double u = l.unit;
    const double outer = u;
    const double titleHeight = withTitle ? 3.4 * u : 0;
    const double leftWidth = 4.6 * u;
    const double bottomHeight = 3.6 * u;
    const double legendWidth = 17.0 * u;
    const double legendGap = 1.5 * u;

    const double frameLeft = outer + leftWidth;
    const double frameTop = outer + titleHeight + 0.6 * u;
    const double frameRight = w - outer - legendWidth - legendGap;
    const double frameBottom = h - outer - bottomHeight;
    l.frame = QRectF(QPointF(frameLeft, frameTop), QPointF(frameRight, frameBottom));
    l.title = withTitle ? QRectF(frameLeft, outer, l.frame.width(), titleHeight) : QRectF();
    // Tick labels at the frame's corners stand out by half a label.
    l.leftAxis = QRectF(QPointF(outer, frameTop - 0.8 * u), QPointF(frameLeft, frameBottom + 0.8 * u));
    l.bottomAxis = QRectF(QPointF(frameLeft - 2.5 * u, frameBottom), QPointF(frameRight + 2.5 * u, h - outer));
    l.legend = QRectF(QPointF(frameRight + legendGap, frameTop), QPointF(w - outer, frameBottom));
    l.panels = PanelFrames(l.frame, panelCount, 0.8 * u, 1.6 * u);
    return l;
}

PlotLayout PrintLayoutFor(double width, std::optional<double> height, double fontPixels, double linePixels,
    bool withTitle, double legendHeight, double frameAspect, std::size_t panelCount)
{
    PlotLayout l;
    l.unit = fontPixels;
    // The thinnest mark style is 0.05 units wide.
    l.stroke = linePixels / 0.05;
    l.textSpread = 0.3;
    const double u = l.unit;
    const double outer = 0.5 * u;
    const double titleHeight = withTitle ? 2.2 * u : 0;
    const double leftWidth = 4.4 * u;
    const double bottomHeight = 3.0 * u;
    const double legendGap = 0.8 * u;
    const double frameLeft = outer + leftWidth;
    const double frameRight = width - 1.5 * u;
    const double frameTop = outer + titleHeight + 0.6 * u;
    const double frameWidth = std::max(frameRight - frameLeft, 1.0);
    const double h =
        height.value_or(frameTop + frameWidth * frameAspect + bottomHeight + legendGap + legendHeight + outer);
    const double frameBottom = std::max(h - outer - legendHeight - legendGap - bottomHeight, frameTop + 1);
    l.image = QSizeF(width, std::ceil(h));
    l.frame = QRectF(QPointF(frameLeft, frameTop), QPointF(frameRight, frameBottom));
    l.title = withTitle ? QRectF(frameLeft, outer, l.frame.width(), titleHeight) : QRectF();
    l.leftAxis = QRectF(QPointF(outer, frameTop - 0.8 * u), QPointF(frameLeft, frameBottom + 0.8 * u));
    l.bottomAxis = QRectF(QPointF(outer, frameBottom), QPointF(width - outer, frameBottom + bottomHeight));
    l.legend = QRectF(QPointF(outer, frameBottom + bottomHeight + legendGap), QPointF(width - outer, h - outer));
    l.panels = PanelFrames(l.frame, panelCount, 0.8 * u, 1.6 * u);
    return l;
}

namespace {

// The view itself where it is usable; else, about its centre, at least
// MinimumSpan and a billionth of the centre's size on each axis, so that
// a view of equal points far out, where the margin vanishes in rounding,
// still spans millions of distinct values. A view with a value that is not
// finite, or one so far out that no span fits, becomes the full plane.
ViewWindow Usable(const ViewWindow& view)
{
    constexpr double RelativeSpan = 1e-9;
    const double midU = view.uMin / 2 + view.uMax / 2, midV = view.vMin / 2 + view.vMax / 2;
    const double spanU = std::max({view.uMax - view.uMin, MinimumSpan, RelativeSpan * std::abs(midU)});
    const double spanV = std::max({view.vMax - view.vMin, MinimumSpan, RelativeSpan * std::abs(midV)});
    const ViewWindow widened{midU - spanU / 2, midU + spanU / 2, midV - spanV / 2, midV + spanV / 2};
    const bool usable = std::isfinite(widened.uMin) && std::isfinite(widened.uMax) && std::isfinite(widened.vMin) &&
        std::isfinite(widened.vMax) && widened.uMax > widened.uMin && widened.vMax > widened.vMin;
    if (!usable)
        return FullView();
    const bool unchanged = spanU == view.uMax - view.uMin && spanV == view.vMax - view.vMin;
    return unchanged ? view : widened;
}

}  // namespace

PlotMapping::PlotMapping(const ViewWindow& requested, const QRectF& frame) : frame_(frame)
{
    const ViewWindow view = Usable(requested);
    const double spanU = view.uMax - view.uMin, spanV = view.vMax - view.vMin;
    scale_ = std::min(frame.width() / spanU, frame.height() / spanV);
    const double halfU = frame.width() / scale_ / 2, halfV = frame.height() / scale_ / 2;
    const double midU = (view.uMin + view.uMax) / 2, midV = (view.vMin + view.vMax) / 2;
    view_ = {midU - halfU, midU + halfU, midV - halfV, midV + halfV};
}

QPointF PlotMapping::ToPixel(double u, double v) const
{
    return {frame_.left() + (u - view_.uMin) * scale_, frame_.bottom() - (v - view_.vMin) * scale_};
}

Ticks TicksFor(double lo, double hi, int maxCount)
{
    Ticks ticks{{}, 0};
    if (!(hi > lo) || maxCount < 1)
        return ticks;
    const double raw = (hi - lo) / maxCount;
    if (!(std::isfinite(raw) && raw > 0))
        return ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 5.0})
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    ticks.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // Integer multiples of the step, so that 0.1 + 0.2 drift never shows.
    // Counted, not tested against hi: far out, k * step stops changing.
    const double first = std::ceil(lo / step - 1e-9), last = std::floor(hi / step + 1e-9);
    const double count = std::min(last - first + 1, static_cast<double>(maxCount) + 1);
    for (int i = 0; i < count; ++i)
        ticks.values.push_back((first + i) * step);
    return ticks;
}

}  // namespace chromamatch
