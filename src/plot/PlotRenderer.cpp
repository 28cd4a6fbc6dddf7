#include "plot/PlotRenderer.h"

#include "plot/CovarianceEllipse.h"
#include "plot/GamutOutline.h"
#include "plot/MacAdamEllipses.h"
#include "plot/PlotLegend.h"
#include "plot/PlotMarks.h"
#include "plot/PlotStyle.h"
#include "plot/PolylineClip.h"
#include "plot/SpectralLocus.h"
#include "record/Sample.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace chromamatch {

namespace {

const int MarkedWavelengths[] = {460, 480, 500, 520, 540, 560, 580, 600, 620};

// At most this many labelled ticks on an axis: about one per 2 cm at 1600 by 1200.
constexpr int AxisTicks = 10;

// Beyond this many pixels from the image a point is not drawn at all: the
// raster engine's fixed-point stroker misbehaves on such coordinates, and
// only a damaged but parseable report can give them.
constexpr double FarAway = 1e6;

bool Drawable(QPointF p) { return std::abs(p.x()) < FarAway && std::abs(p.y()) < FarAway; }

// Marks that round to the same pixels look alike, so each is drawn once: a
// report of the program holds at most 1001 samples, but a made-up one may
// hold millions, and drawing every mark of those would take hours. Only
// drawable points (within FarAway) are keyed.
class DrawnOnce {
public:
    bool First(QPointF a, QPointF b = {}, double size = 0)
    {
        return seen_
            .insert({std::lround(a.x()), std::lround(a.y()), std::lround(b.x()), std::lround(b.y()), std::lround(size)})
            .second;
    }

private:
    std::set<std::array<long, 5>> seen_;
};

// Tolerance circles are dotted, and a dotted stroke costs about a
// millisecond: beyond the most whites a report of the program can hold, one
// a sample, the rest are left out (and the legend says how many).
constexpr int MostCircles = SampleCapacity;

// Lines are clipped here rather than by the painter alone: the SVG
// generator ignores the painter's clip.
void DrawClipped(QPainter& painter, const QPolygonF& line, const QRectF& frame)
{
    for (const QPolygonF& part : ClipPolyline(line, frame))
        painter.drawPolyline(part);
}

void DrawEllipse(QPainter& painter, const PlotMapping& mapping, const Ellipse& e, const QRectF& frame)
{
    const double a = e.semiMajor * mapping.PixelsPerUnit();
    const double b = e.semiMinor * mapping.PixelsPerUnit();
    const QPointF centre = mapping.ToPixel(e.centreU, e.centreV);
    if (a < 0.5 || a > FarAway || !Drawable(centre))
        return;
    DrawClipped(painter, EllipsePolygon(centre, a, std::max(b, 0.25), e.angle), frame);
}

}  // namespace

namespace {

constexpr double PointsPerInch = 72;
constexpr double MillimetresPerInch = 25.4;

// Logical pixels per inch of a picture for the screen.
constexpr double ScreenDpi = 96;

using WhiteKey = std::tuple<double, double, double>;

WhiteKey KeyOf(const ReferenceWhite& w) { return {w.whiteU, w.whiteV, w.radius}; }

bool AnyInFrame(const QPolygonF& line, const QRectF& frame) { return !ClipPolyline(line, frame).empty(); }

}  // namespace

PlotRenderer::PlotRenderer(PlotFigure figure, const PlotOptions& options, QSize size)
    : figure_(std::move(figure)), options_(options), size_(size), layout_(),
      view_(options.fullView ? FullView() : FitView(figure_.grouped.groups, options.showStartPoints)),
      mapping_(view_, QRectF(0, 0, 1, 1))
{
    const std::vector<PresetGroup>& groups = figure_.grouped.groups;
    const std::size_t panelCount = std::max<std::size_t>(1, figure_.grouped.panels.size());
    const bool withTitle = !options_.title || !options_.title->isEmpty();

    // A white is drawn neutral where several series share it.
    std::map<WhiteKey, std::set<std::size_t>> seriesOfWhite;
    for (const PresetGroup& g : groups)
        for (const ReferenceWhite& w : g.whites)
            seriesOfWhite[KeyOf(w)].insert(g.series);
    for (const PresetGroup& g : groups) {
        whiteStart_.push_back(sharedWhites_.size());
        for (const ReferenceWhite& w : g.whites)
            sharedWhites_.push_back(seriesOfWhite[KeyOf(w)].size() > 1);
    }

    const auto placePanels = [&] {
        panels_.clear();
        for (const QRectF& frame : layout_.panels)
            panels_.push_back({PlotMapping(view_, frame), {}});
        for (std::size_t i = 0; i < groups.size(); ++i)
            panels_[std::min(groups[i].panel, panels_.size() - 1)].groups.push_back(i);
        mapping_ = panels_.front().mapping;
        inView_ = FindMarksInView();
    };

    if (!options_.print) {
        layout_ = LayoutFor(QSizeF(size_), withTitle, panelCount);
        placePanels();
        return;
    }
    const PrintSize& print = *options_.print;
    const double pixelsPerPoint = print.dpi / PointsPerInch;
    const double width = std::round(print.widthMm / MillimetresPerInch * print.dpi);
    const std::optional<double> height = print.heightMm > 0
        ? std::optional<double>(std::round(print.heightMm / MillimetresPerInch * print.dpi))
        : std::nullopt;
    // The frame's shape: the view's, in a grid of about square panels.
    const ViewWindow usable = PlotMapping(view_, QRectF(0, 0, 1000, 1000)).View();
    const double viewAspect = (usable.vMax - usable.vMin) / (usable.uMax - usable.uMin);
    const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(panelCount))));
    const std::size_t rows = (panelCount + columns - 1) / columns;
    const auto layoutWith = [&](double legendHeight) {
        const double fontPixels = print.fontPt * pixelsPerPoint;
        double aspect = viewAspect * static_cast<double>(rows) / static_cast<double>(columns);
        if (panelCount > 1)
            aspect += static_cast<double>(rows) * 3.2 * fontPixels / (width * 0.8);
        return PrintLayoutFor(
            width, height, fontPixels, print.linePt * pixelsPerPoint, withTitle, legendHeight, aspect, panelCount);
    };
    layout_ = layoutWith(0);
    placePanels();
    // The legend's height, measured by drawing it where nothing shows.
    QPicture measure;
    QPainter painter(&measure);
    const double legendHeight = DrawLegendIn(painter, QRectF(layout_.legend.left(), 0, layout_.legend.width(), 1e6), 0);
    painter.end();
    layout_ = layoutWith(std::ceil(legendHeight));
    placePanels();
    size_ = layout_.image.toSize();
}

PlotRenderer::PlotRenderer(
    const ParsedReport& report, const QString& sourceName, const PlotOptions& options, QSize size)
    : PlotRenderer(FigureOfReport(report, sourceName), options, size)
{}

double PlotRenderer::Dpi() const { return options_.print ? options_.print->dpi : ScreenDpi; }

PlotRenderer::MarksInView PlotRenderer::FindMarksInView() const
{
    MarksInView in{};
    const auto set = [&](Mark mark) { in[static_cast<std::size_t>(mark)] = true; };
    const std::vector<PresetGroup>& groups = figure_.grouped.groups;
    for (const Panel& panel : panels_) {
        const PlotMapping& m = panel.mapping;
        const QRectF frame = m.Frame();
        QPolygonF gamut;
        for (const UvChromaticity& c : GamutCorners())
            gamut << m.ToPixel(c.u, c.v);
        if (std::all_of(gamut.begin(), gamut.end(), Drawable) &&
            (AnyInFrame(ClosedOutline(gamut), frame) ||
                (!options_.plainBackground && gamut.containsPoint(frame.center(), Qt::OddEvenFill))))
            set(Mark::Gamut);
        QPolygonF locus;
        for (const LocusPoint& p : SpectralLocus()) {
            const UvChromaticity uv = XyToUv(p.x, p.y);
            locus << m.ToPixel(uv.u, uv.v);
        }
        if (std::all_of(locus.begin(), locus.end(), Drawable) && AnyInFrame(locus, frame))
            set(Mark::SpectralLocus);
        const ReferenceOverlays& o = figure_.overlays;
        if (o.macadamMultiple > 0)
            for (const MacAdamEllipse& e : MacAdamEllipses1942()) {
                QPolygonF outline;
                for (const UvChromaticity& c : MacAdamOutlineInUv(e, o.macadamMultiple))
                    outline << m.ToPixel(c.u, c.v);
                if (std::all_of(outline.begin(), outline.end(), Drawable) && AnyInFrame(ClosedOutline(outline), frame))
                    set(Mark::MacAdamEllipse);
            }
        if (!o.monitorGamut.empty()) {
            QPolygonF outline;
            for (const UvChromaticity& c : o.monitorGamut)
                outline << m.ToPixel(c.u, c.v);
            if (std::all_of(outline.begin(), outline.end(), Drawable) && AnyInFrame(ClosedOutline(outline), frame))
                set(Mark::MonitorGamut);
        }
        const double scale = m.PixelsPerUnit();
        for (const std::size_t i : panel.groups) {
            const PresetGroup& g = groups[i];
            for (const Sample& s : g.samples)
                if (frame.contains(m.ToPixel(s.chosenU, s.chosenV))) {
                    set(Mark::ChosenPoint);
                    break;
                }
            if (frame.contains(m.ToPixel(g.chosen.meanU, g.chosen.meanV)))
                set(Mark::Mean);
            for (const double k : {1.0, 2.0}) {
                const Ellipse e = CovarianceEllipse(g.chosen, k);
                if (e.semiMajor * scale >= 0.5 && e.semiMajor * scale <= FarAway &&
                    frame.adjusted(-e.semiMajor * scale, -e.semiMajor * scale, e.semiMajor * scale, e.semiMajor * scale)
                        .contains(m.ToPixel(e.centreU, e.centreV)))
                    set(k == 1.0 ? Mark::OneSdEllipse : Mark::TwoSdEllipse);
            }
            for (const ReferenceWhite& w : g.whites) {
                const QPointF c = m.ToPixel(w.whiteU, w.whiteV);
                const double r = std::abs(w.radius) * scale;
                if (frame.contains(c))
                    set(Mark::ReferenceWhite);
                if (r > 0 && r < FarAway && Drawable(c) && AnyInFrame(EllipsePolygon(c, r, r, 0), frame))
                    set(Mark::ToleranceCircle);
            }
            if (options_.showStartPoints)
                for (const StartPair& pair : g.starts)
                    if (AnyInFrame(
                            QPolygonF({m.ToPixel(pair.start.u, pair.start.v), m.ToPixel(pair.chosen.u, pair.chosen.v)}),
                            frame)) {
                        set(Mark::StartLine);
                        break;
                    }
        }
    }
    return in;
}

bool PlotRenderer::ShapesForPresets() const
{
    return figure_.grouped.by != ColourBy::Preset && figure_.grouped.presets.size() > 1;
}

QColor PlotRenderer::ColourOf(const PresetGroup& group) const
{
    return SeriesLookAt(static_cast<int>(group.series), ShapesForPresets()).colour;
}

bool PlotRenderer::Hollow(const PresetGroup& group) const
{
    return SeriesLookAt(static_cast<int>(group.series), ShapesForPresets()).hollow;
}

MarkerShape PlotRenderer::ShapeOf(const PresetGroup& group) const
{
    const GroupedRuns& g = figure_.grouped;
    if (!ShapesForPresets())
        return SeriesLookAt(static_cast<int>(group.series), false).shape;
    const auto at = std::lower_bound(g.presets.begin(), g.presets.end(), group.preset);
    return ShapeAt(static_cast<int>(at - g.presets.begin()));
}

void PlotRenderer::Render(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), PlotColour::Background);

    int circlesLeftOut = 0;
    for (const Panel& panel : panels_) {
        painter.save();
        painter.setClipRect(panel.mapping.Frame());
        DrawBackdrop(painter, panel.mapping);
        DrawReferences(painter, panel.mapping);
        circlesLeftOut += DrawGroups(painter, panel, circlesLeftOut);
        painter.restore();
    }

    DrawAxes(painter);
    if (!layout_.title.isEmpty())
        DrawTitle(painter);
    DrawLegendIn(painter, layout_.legend, circlesLeftOut);
    painter.restore();
}

double PlotRenderer::DrawLegendIn(QPainter& painter, const QRectF& box, int circlesLeftOut) const
{
    LegendContent content{figure_.grouped, options_.showStartPoints, figure_.firstStartsUnknown, circlesLeftOut,
        figure_.overlays.macadamMultiple,
        figure_.overlays.monitorGamut.empty() ? QString() : figure_.overlays.monitorGamutCaption};
    content.inView = inView_;
    content.sharedWhites = std::find(sharedWhites_.begin(), sharedWhites_.end(), true) != sharedWhites_.end();
    content.wrap = options_.print.has_value();
    return chromamatch::DrawLegendIn(painter, layout_, box, options_.print.has_value(), content);
}

void PlotRenderer::DrawBackdrop(QPainter& painter, const PlotMapping& mapping) const
{
    const double u = layout_.unit;
    const double stroke = layout_.stroke;
    const ViewWindow& view = mapping.View();
    const QRectF frame = mapping.Frame();

    QPolygonF gamut;
    for (const UvChromaticity& c : GamutCorners())
        gamut << mapping.ToPixel(c.u, c.v);
    const bool gamutInReach = std::all_of(gamut.begin(), gamut.end(), Drawable);
    if (gamutInReach && !options_.plainBackground) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(BrushFor(Mark::Gamut, {}));
        QPainterPath area, inFrame;
        area.addPolygon(gamut);
        area.closeSubpath();
        inFrame.addRect(frame);
        painter.drawPath(area.intersected(inFrame));
    }

    if (!options_.plainBackground) {
        painter.setPen(QPen(PlotColour::GridLine, 1.0));
        for (const double t : TicksFor(view.uMin, view.uMax, AxisTicks).values) {
            const double x = mapping.ToPixel(t, 0).x();
            painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        }
        for (const double t : TicksFor(view.vMin, view.vMax, AxisTicks).values) {
            const double y = mapping.ToPixel(0, t).y();
            painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        }
    }

    painter.setPen(PenFor(Mark::Gamut, {}, stroke));
    painter.setBrush(Qt::NoBrush);
    if (gamutInReach)
        DrawClipped(painter, ClosedOutline(gamut), frame);

    // Spectral locus and, dashed, the purple line joining its ends.
    QPolygonF locus;
    for (const LocusPoint& p : SpectralLocus()) {
        const UvChromaticity uv = XyToUv(p.x, p.y);
        locus << mapping.ToPixel(uv.u, uv.v);
    }
    if (!std::all_of(locus.begin(), locus.end(), Drawable))
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(PenFor(Mark::SpectralLocus, {}, stroke));
    DrawClipped(painter, locus, frame);
    painter.setPen(QPen(PlotColour::Ink, 0.08 * stroke, Qt::DashLine));
    DrawClipped(painter, QPolygonF({locus.front(), locus.back()}), frame);

    // Wavelength marks: a tick outwards from the equal-energy white and the
    // wavelength beside it, where the locus is in view.
    const UvChromaticity equalEnergy = XyToUv(1.0 / 3, 1.0 / 3);
    const QPointF inside = mapping.ToPixel(equalEnergy.u, equalEnergy.v);
    painter.setFont(FontOfSize(TextPixels(layout_, 0.72)));
    const QFontMetricsF metrics(painter.font());
    for (const int nm : MarkedWavelengths) {
        const LocusPoint& p = SpectralLocus()[(nm - SpectralLocus().front().wavelength) / 5];
        const UvChromaticity uv = XyToUv(p.x, p.y);
        const QPointF at = mapping.ToPixel(uv.u, uv.v);
        if (!frame.contains(at))
            continue;
        QPointF out = at - inside;
        const double length = std::hypot(out.x(), out.y());
        if (length == 0)
            continue;
        out /= length;
        painter.setPen(QPen(PlotColour::Ink, 0.08 * stroke));
        DrawClipped(painter, QPolygonF({at, at + out * (0.5 * u)}), frame);
        const QString text = QStringLiteral("%1 nm").arg(nm);
        const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
        // Centre the label so that its nearest side clears the tick's end;
        // where that leaves the frame, put it inside the locus instead.
        const double clearance =
            0.8 * u + 0.5 * std::abs(out.x()) * box.width() + 0.5 * std::abs(out.y()) * box.height();
        const QPointF half(box.width() / 2, box.height() / 2);
        QRectF label(at + out * clearance - half, box);
        if (!frame.contains(label))
            label = QRectF(at - out * (clearance - 0.3 * u) - half, box);
        if (!frame.contains(label))
            continue;
        painter.setPen(PlotColour::Muted);
        painter.drawText(label, Qt::AlignCenter, text);
    }
}

void PlotRenderer::DrawReferences(QPainter& painter, const PlotMapping& mapping) const
{
    const double stroke = layout_.stroke;
    const QRectF frame = mapping.Frame();
    const ReferenceOverlays& o = figure_.overlays;
    painter.setBrush(Qt::NoBrush);
    if (o.macadamMultiple > 0) {
        painter.setPen(PenFor(Mark::MacAdamEllipse, {}, stroke));
        for (const MacAdamEllipse& e : MacAdamEllipses1942()) {
            QPolygonF outline;
            for (const UvChromaticity& c : MacAdamOutlineInUv(e, o.macadamMultiple))
                outline << mapping.ToPixel(c.u, c.v);
            if (std::all_of(outline.begin(), outline.end(), Drawable))
                DrawClipped(painter, ClosedOutline(outline), frame);
        }
    }
    if (!o.monitorGamut.empty()) {
        QPolygonF outline;
        for (const UvChromaticity& c : o.monitorGamut)
            outline << mapping.ToPixel(c.u, c.v);
        if (std::all_of(outline.begin(), outline.end(), Drawable)) {
            painter.setPen(PenFor(Mark::MonitorGamut, {}, stroke));
            DrawClipped(painter, ClosedOutline(outline), frame);
        }
    }
}

int PlotRenderer::DrawGroups(QPainter& painter, const Panel& panel, int circlesSoFar) const
{
    int circles = circlesSoFar, circlesLeftOut = 0;
    const double u = layout_.unit;
    const double stroke = layout_.stroke;
    const PlotMapping& mapping = panel.mapping;
    const double scale = mapping.PixelsPerUnit();
    const double markerRadius = 0.3 * u;
    const QRectF frame = mapping.Frame();
    const std::vector<PresetGroup>& groups = figure_.grouped.groups;
    const auto whiteColour = [&](std::size_t group, std::size_t white) {
        return sharedWhites_[whiteStart_[group] + white] ? PlotColour::Shared : ColourOf(groups[group]);
    };

    // Back to front: circles and ellipses, start points, samples, whites and
    // means. Circles and whites that several series share are drawn once,
    // in the neutral colour.
    DrawnOnce circlesDrawn;
    for (const std::size_t gi : panel.groups) {
        const PresetGroup& g = groups[gi];
        const QColor colour = ColourOf(g);
        painter.setBrush(Qt::NoBrush);
        for (std::size_t wi = 0; wi < g.whites.size(); ++wi) {
            const ReferenceWhite& w = g.whites[wi];
            const QPointF c = mapping.ToPixel(w.whiteU, w.whiteV);
            const double r = std::abs(w.radius) * scale;
            const QRectF bounds(c - QPointF(r, r), c + QPointF(r, r));
            if (!(r > 0 && r < FarAway && Drawable(c) && bounds.intersects(frame) && circlesDrawn.First(c, {}, r)))
                continue;
            if (circles == MostCircles) {
                ++circlesLeftOut;
                continue;
            }
            ++circles;
            painter.setPen(PenFor(Mark::ToleranceCircle, whiteColour(gi, wi), stroke));
            DrawClipped(painter, EllipsePolygon(c, r, r, 0), frame);
        }
        painter.setPen(PenFor(Mark::TwoSdEllipse, colour, stroke));
        DrawEllipse(painter, mapping, CovarianceEllipse(g.chosen, 2.0), frame);
        painter.setPen(PenFor(Mark::OneSdEllipse, colour, stroke));
        DrawEllipse(painter, mapping, CovarianceEllipse(g.chosen, 1.0), frame);
    }

    if (options_.showStartPoints)
        for (const std::size_t gi : panel.groups) {
            const PresetGroup& g = groups[gi];
            const QColor colour = ColourOf(g);
            painter.setPen(PenFor(Mark::StartLine, colour, stroke));
            painter.setBrush(BrushFor(Mark::StartLine, colour));
            DrawnOnce drawn;
            for (const StartPair& pair : g.starts) {
                const QPointF from = mapping.ToPixel(pair.start.u, pair.start.v);
                const QPointF to = mapping.ToPixel(pair.chosen.u, pair.chosen.v);
                if (!Drawable(from) || !Drawable(to) || !drawn.First(from, to))
                    continue;
                DrawClipped(painter, QPolygonF({from, to}), frame);
                if (frame.contains(from))
                    painter.drawEllipse(from, 0.55 * markerRadius, 0.55 * markerRadius);
            }
        }

    for (const std::size_t gi : panel.groups) {
        const PresetGroup& g = groups[gi];
        const QColor colour = ColourOf(g);
        if (Hollow(g)) {
            painter.setPen(QPen(colour, 0.12 * stroke));
            painter.setBrush(PlotColour::Background);
        } else {
            painter.setPen(PenFor(Mark::ChosenPoint, colour, stroke));
            painter.setBrush(BrushFor(Mark::ChosenPoint, colour));
        }
        const MarkerShape shape = ShapeOf(g);
        DrawnOnce drawn;
        for (const Sample& s : g.samples) {
            const QPointF p = mapping.ToPixel(s.chosenU, s.chosenV);
            if (frame.contains(p) && drawn.First(p))
                DrawMarker(painter, p, shape, markerRadius);
        }
    }

    DrawnOnce whitesDrawn;
    for (const std::size_t gi : panel.groups) {
        const PresetGroup& g = groups[gi];
        const QColor colour = ColourOf(g);
        for (std::size_t wi = 0; wi < g.whites.size(); ++wi) {
            const ReferenceWhite& w = g.whites[wi];
            const QPointF c = mapping.ToPixel(w.whiteU, w.whiteV);
            if (frame.contains(c) && whitesDrawn.First(c))
                DrawWhiteMarker(painter, c, 0.55 * u, PenFor(Mark::ReferenceWhite, whiteColour(gi, wi), stroke));
        }
        const QPointF mean = mapping.ToPixel(g.chosen.meanU, g.chosen.meanV);
        if (frame.contains(mean)) {
            painter.setPen(PenFor(Mark::Mean, colour, stroke));
            painter.setBrush(BrushFor(Mark::Mean, colour));
            DrawMarker(painter, mean, MarkerShape::Diamond, 0.4 * u);
        }
    }
    return circlesLeftOut;
}

void PlotRenderer::DrawAxes(QPainter& painter) const
{
    const double u = layout_.unit;
    const double stroke = layout_.stroke;
    painter.setBrush(Qt::NoBrush);
    painter.setFont(FontOfSize(TextPixels(layout_, 0.75)));
    const QFontMetricsF metrics(painter.font());
    const double tick = 0.4 * u;
    const QPen axisPen(PlotColour::Ink, 0.07 * stroke);

    // Shared axes: every panel has its frame and outward ticks; the tick
    // labels go along the left and the bottom of the grid only.
    const double gridLeft = layout_.frame.left();
    double gridBottom = 0;
    for (const Panel& panel : panels_)
        gridBottom = std::max(gridBottom, panel.mapping.Frame().bottom());
    for (std::size_t p = 0; p < panels_.size(); ++p) {
        const PlotMapping& mapping = panels_[p].mapping;
        const QRectF frame = mapping.Frame();
        const ViewWindow& view = mapping.View();
        painter.setPen(axisPen);
        painter.drawRect(frame);
        const bool lastInColumn = [&] {
            for (std::size_t q = p + 1; q < panels_.size(); ++q)
                if (std::abs(panels_[q].mapping.Frame().left() - frame.left()) < 1)
                    return false;
            return true;
        }();
        const Ticks uTicks = TicksFor(view.uMin, view.uMax, AxisTicks);
        for (const double t : uTicks.values) {
            const double x = mapping.ToPixel(t, 0).x();
            painter.setPen(axisPen);
            painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + tick));
            if (!(frame.bottom() >= gridBottom - 1 || lastInColumn))
                continue;
            const QString label = QString::number(t, 'f', uTicks.decimals);
            const double width = metrics.horizontalAdvance(label);
            painter.drawText(QRectF(x - width / 2 - 2, frame.bottom() + tick + 0.15 * u, width + 4, metrics.height()),
                Qt::AlignCenter, label);
        }
        const Ticks vTicks = TicksFor(view.vMin, view.vMax, AxisTicks);
        for (const double t : vTicks.values) {
            const double y = mapping.ToPixel(0, t).y();
            painter.setPen(axisPen);
            painter.drawLine(QPointF(frame.left() - tick, y), QPointF(frame.left(), y));
            if (std::abs(frame.left() - gridLeft) > 1)
                continue;
            const QString label = QString::number(t, 'f', vTicks.decimals);
            const double right = frame.left() - tick - 0.2 * u;
            painter.drawText(QRectF(right - 3.2 * u, y - metrics.height() / 2, 3.2 * u, metrics.height()),
                Qt::AlignRight | Qt::AlignVCenter, label);
        }
        const std::vector<std::string>& labels = figure_.grouped.panels;
        if (panels_.size() > 1 && p < labels.size()) {
            painter.setPen(PlotColour::Ink);
            const QString label = QString::fromStdString(labels[p]);
            painter.drawText(QRectF(frame.left(), frame.top() - 1.5 * u, frame.width(), 1.4 * u),
                Qt::AlignLeft | Qt::AlignBottom, metrics.elidedText(label, Qt::ElideMiddle, frame.width()));
            painter.setFont(FontOfSize(TextPixels(layout_, 0.75)));
        }
    }

    // Axis names with primes, and their units: u' and v' have none.
    painter.setPen(PlotColour::Ink);
    painter.setFont(FontOfSize(TextPixels(layout_, 1.0), !options_.print));
    const QRectF& frame = layout_.frame;
    const QRectF& bottom = layout_.bottomAxis;
    painter.drawText(QRectF(frame.left(), bottom.bottom() - 1.4 * u, frame.width(), 1.4 * u), Qt::AlignCenter,
        QStringLiteral("u\u2032"));
    const QRectF& left = layout_.leftAxis;
    painter.drawText(QRectF(left.left(), frame.center().y() - 0.7 * u, 1.2 * u, 1.4 * u), Qt::AlignCenter,
        QStringLiteral("v\u2032"));
}

void PlotRenderer::DrawTitle(QPainter& painter) const
{
    const double u = layout_.unit;
    const QRectF& r = layout_.title;
    painter.setPen(PlotColour::Ink);
    painter.setFont(FontOfSize(TextPixels(layout_, 1.25), true));
    QFontMetricsF metrics(painter.font());
    if (options_.title) {
        painter.drawText(QRectF(r.left(), r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(*options_.title, Qt::ElideRight, r.width()));
        return;
    }
    const QString title = QStringLiteral("%1 \u2014 %2").arg(figure_.title, SamplesText(figure_.sampleCount));
    QString subtitle = QStringLiteral("CIE 1976 UCS (u\u2032, v\u2032), CIE 1931 2\u00b0 observer");
    if (!figure_.sourceName.isEmpty())
        subtitle = figure_.sourceName + QStringLiteral("  \u00b7  ") + subtitle;
    painter.drawText(QRectF(r.left(), r.top(), r.width(), 1.9 * u), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(title, Qt::ElideRight, r.width()));
    painter.setPen(PlotColour::Muted);
    painter.setFont(FontOfSize(TextPixels(layout_, 0.8)));
    metrics = QFontMetricsF(painter.font());
    painter.drawText(QRectF(r.left(), r.top() + 2.0 * u, r.width(), 1.3 * u), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(subtitle, Qt::ElideRight, r.width()));
}

}  // namespace chromamatch
