#include "plot/PlotRenderer.h"

#include "plot/CovarianceEllipse.h"
#include "plot/GamutOutline.h"
#include "plot/PlotLegend.h"
#include "plot/PlotMarks.h"
#include "plot/PlotStyle.h"
#include "plot/PolylineClip.h"
#include "plot/SpectralLocus.h"
#include "record/Sample.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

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

PlotRenderer::PlotRenderer(
    const ParsedReport& report, const QString& sourceName, const PlotOptions& options, QSize size)
    : timestamp_(QString::fromUtf8(report.timestamp.data(), static_cast<qsizetype>(report.timestamp.size()))),
      sourceName_(sourceName), sampleCount_(report.samples.size()), options_(options), size_(size),
      groups_(GroupByPreset(report.samples)), layout_(LayoutFor(QSizeF(size))),
      mapping_(options.fullView ? FullView() : FitView(groups_, options.showStartPoints), layout_.frame)
{}

void PlotRenderer::Render(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), PlotColour::Background);

    painter.save();
    painter.setClipRect(layout_.frame);
    DrawBackdrop(painter);
    const int circlesLeftOut = DrawGroups(painter);
    painter.restore();

    DrawAxes(painter);
    DrawTitle(painter);
    DrawLegend(painter, layout_, groups_, options_.showStartPoints, circlesLeftOut);
    painter.restore();
}

void PlotRenderer::DrawBackdrop(QPainter& painter) const
{
    const double u = layout_.unit;
    const ViewWindow& view = mapping_.View();
    const QRectF& frame = layout_.frame;

    QPolygonF gamut;
    for (const UvChromaticity& c : GamutCorners())
        gamut << mapping_.ToPixel(c.u, c.v);
    const bool gamutInReach = std::all_of(gamut.begin(), gamut.end(), Drawable);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BrushFor(Mark::Gamut, {}));
    if (gamutInReach) {
        QPainterPath area, inFrame;
        area.addPolygon(gamut);
        area.closeSubpath();
        inFrame.addRect(frame);
        painter.drawPath(area.intersected(inFrame));
    }

    painter.setPen(QPen(PlotColour::GridLine, 1.0));
    for (const double t : TicksFor(view.uMin, view.uMax, AxisTicks).values) {
        const double x = mapping_.ToPixel(t, 0).x();
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    }
    for (const double t : TicksFor(view.vMin, view.vMax, AxisTicks).values) {
        const double y = mapping_.ToPixel(0, t).y();
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }

    painter.setPen(PenFor(Mark::Gamut, {}, u));
    painter.setBrush(Qt::NoBrush);
    if (gamutInReach)
        DrawClipped(painter, ClosedOutline(gamut), frame);

    // Spectral locus and, dashed, the purple line joining its ends.
    QPolygonF locus;
    for (const LocusPoint& p : SpectralLocus()) {
        const UvChromaticity uv = XyToUv(p.x, p.y);
        locus << mapping_.ToPixel(uv.u, uv.v);
    }
    if (!std::all_of(locus.begin(), locus.end(), Drawable))
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(PenFor(Mark::SpectralLocus, {}, u));
    DrawClipped(painter, locus, frame);
    painter.setPen(QPen(PlotColour::Ink, 0.08 * u, Qt::DashLine));
    DrawClipped(painter, QPolygonF({locus.front(), locus.back()}), frame);

    // Wavelength marks: a tick outwards from the equal-energy white and the
    // wavelength beside it, where the locus is in view.
    const UvChromaticity equalEnergy = XyToUv(1.0 / 3, 1.0 / 3);
    const QPointF inside = mapping_.ToPixel(equalEnergy.u, equalEnergy.v);
    painter.setFont(FontOfSize(0.72 * u));
    const QFontMetricsF metrics(painter.font());
    for (const int nm : MarkedWavelengths) {
        const LocusPoint& p = SpectralLocus()[(nm - SpectralLocus().front().wavelength) / 5];
        const UvChromaticity uv = XyToUv(p.x, p.y);
        const QPointF at = mapping_.ToPixel(uv.u, uv.v);
        if (!frame.contains(at))
            continue;
        QPointF out = at - inside;
        const double length = std::hypot(out.x(), out.y());
        if (length == 0)
            continue;
        out /= length;
        painter.setPen(QPen(PlotColour::Ink, 0.08 * u));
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

int PlotRenderer::DrawGroups(QPainter& painter) const
{
    int circles = 0, circlesLeftOut = 0;
    const double u = layout_.unit;
    const double scale = mapping_.PixelsPerUnit();
    const double markerRadius = 0.3 * u;
    const QRectF& frame = layout_.frame;

    // Back to front: circles and ellipses, start points, samples, whites and means.
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const PresetGroup& g = groups_[i];
        const QColor colour = PresetColour(static_cast<int>(i));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(PenFor(Mark::ToleranceCircle, colour, u));
        DrawnOnce drawn;
        for (const ReferenceWhite& w : g.whites) {
            const QPointF c = mapping_.ToPixel(w.whiteU, w.whiteV);
            const double r = std::abs(w.radius) * scale;
            const QRectF bounds(c - QPointF(r, r), c + QPointF(r, r));
            if (!(r > 0 && r < FarAway && Drawable(c) && bounds.intersects(frame) && drawn.First(c, {}, r)))
                continue;
            if (circles == MostCircles) {
                ++circlesLeftOut;
                continue;
            }
            ++circles;
            DrawClipped(painter, EllipsePolygon(c, r, r, 0), frame);
        }
        painter.setPen(PenFor(Mark::TwoSdEllipse, colour, u));
        DrawEllipse(painter, mapping_, CovarianceEllipse(g.chosen, 2.0), frame);
        painter.setPen(PenFor(Mark::OneSdEllipse, colour, u));
        DrawEllipse(painter, mapping_, CovarianceEllipse(g.chosen, 1.0), frame);
    }

    if (options_.showStartPoints)
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            const QColor colour = PresetColour(static_cast<int>(i));
            painter.setPen(PenFor(Mark::StartLine, colour, u));
            painter.setBrush(BrushFor(Mark::StartLine, colour));
            DrawnOnce drawn;
            for (const Sample& s : groups_[i].samples) {
                const QPointF from = mapping_.ToPixel(s.startU, s.startV);
                const QPointF to = mapping_.ToPixel(s.chosenU, s.chosenV);
                if (!Drawable(from) || !Drawable(to) || !drawn.First(from, to))
                    continue;
                DrawClipped(painter, QPolygonF({from, to}), frame);
                if (frame.contains(from))
                    painter.drawEllipse(from, 0.55 * markerRadius, 0.55 * markerRadius);
            }
        }

    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const QColor colour = PresetColour(static_cast<int>(i));
        painter.setPen(PenFor(Mark::ChosenPoint, colour, u));
        painter.setBrush(BrushFor(Mark::ChosenPoint, colour));
        const MarkerShape shape = PresetShape(static_cast<int>(i));
        DrawnOnce drawn;
        for (const Sample& s : groups_[i].samples) {
            const QPointF p = mapping_.ToPixel(s.chosenU, s.chosenV);
            if (frame.contains(p) && drawn.First(p))
                DrawMarker(painter, p, shape, markerRadius);
        }
    }

    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const PresetGroup& g = groups_[i];
        const QColor colour = PresetColour(static_cast<int>(i));
        DrawnOnce drawn;
        for (const ReferenceWhite& w : g.whites) {
            const QPointF c = mapping_.ToPixel(w.whiteU, w.whiteV);
            if (frame.contains(c) && drawn.First(c))
                DrawWhiteMarker(painter, c, 0.55 * u, PenFor(Mark::ReferenceWhite, colour, u));
        }
        const QPointF mean = mapping_.ToPixel(g.chosen.meanU, g.chosen.meanV);
        if (frame.contains(mean)) {
            painter.setPen(PenFor(Mark::Mean, colour, u));
            painter.setBrush(BrushFor(Mark::Mean, colour));
            DrawMarker(painter, mean, MarkerShape::Diamond, 0.4 * u);
        }
    }
    return circlesLeftOut;
}

void PlotRenderer::DrawAxes(QPainter& painter) const
{
    const double u = layout_.unit;
    const QRectF& frame = layout_.frame;
    const ViewWindow& view = mapping_.View();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(PlotColour::Ink, 0.07 * u));
    painter.drawRect(frame);

    painter.setFont(FontOfSize(0.75 * u));
    const QFontMetricsF metrics(painter.font());
    const double tick = 0.4 * u;

    const Ticks uTicks = TicksFor(view.uMin, view.uMax, AxisTicks);
    for (const double t : uTicks.values) {
        const double x = mapping_.ToPixel(t, 0).x();
        painter.setPen(QPen(PlotColour::Ink, 0.07 * u));
        painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + tick));
        const QString label = QString::number(t, 'f', uTicks.decimals);
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(x - width / 2 - 2, frame.bottom() + tick + 0.15 * u, width + 4, metrics.height()),
            Qt::AlignCenter, label);
    }
    const Ticks vTicks = TicksFor(view.vMin, view.vMax, AxisTicks);
    for (const double t : vTicks.values) {
        const double y = mapping_.ToPixel(0, t).y();
        painter.setPen(QPen(PlotColour::Ink, 0.07 * u));
        painter.drawLine(QPointF(frame.left() - tick, y), QPointF(frame.left(), y));
        const QString label = QString::number(t, 'f', vTicks.decimals);
        const double right = frame.left() - tick - 0.2 * u;
        painter.drawText(QRectF(right - 3.2 * u, y - metrics.height() / 2, 3.2 * u, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, label);
    }

    painter.setFont(FontOfSize(1.0 * u, true));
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
    const QString title = QStringLiteral("Report of %1 \u2014 %2").arg(timestamp_, SamplesText(sampleCount_));
    QString subtitle = QStringLiteral("CIE 1976 UCS (u\u2032, v\u2032), CIE 1931 2\u00b0 observer");
    if (!sourceName_.isEmpty())
        subtitle = sourceName_ + QStringLiteral("  \u00b7  ") + subtitle;

    painter.setPen(PlotColour::Ink);
    painter.setFont(FontOfSize(1.25 * u, true));
    QFontMetricsF metrics(painter.font());
    painter.drawText(QRectF(r.left(), r.top(), r.width(), 1.9 * u), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(title, Qt::ElideRight, r.width()));
    painter.setPen(PlotColour::Muted);
    painter.setFont(FontOfSize(0.8 * u));
    metrics = QFontMetricsF(painter.font());
    painter.drawText(QRectF(r.left(), r.top() + 2.0 * u, r.width(), 1.3 * u), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(subtitle, Qt::ElideRight, r.width()));
}

}  // namespace chromamatch
