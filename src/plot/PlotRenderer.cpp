#include "plot/PlotRenderer.h"

#include "plot/CovarianceEllipse.h"
#include "plot/GamutOutline.h"
#include "plot/PolylineClip.h"
#include "plot/SpectralLocus.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

const QColor Background(Qt::white);
const QColor Ink(0x22, 0x22, 0x22);
const QColor Muted(0x5a, 0x5f, 0x66);
const QColor GridLine(0xe6, 0xe8, 0xeb);
const QColor GamutFill(0xf1, 0xf3, 0xf6);
const QColor GamutEdge(0x8a, 0x90, 0x99);

// Okabe and Ito's palette for colour-vision deficiencies (the yellow left
// out: it vanishes on white), as the audience of a colour-vision lab may
// include such observers.
const std::array<QColor, 7> Palette = {
    QColor(0x00, 0x72, 0xb2), QColor(0xd5, 0x5e, 0x00), QColor(0x00, 0x9e, 0x73), QColor(0xcc, 0x79, 0xa7),
    QColor(0xe6, 0x9f, 0x00), QColor(0x56, 0xb4, 0xe9), QColor(0x44, 0x44, 0x44),
};

enum class Shape { Circle, Square, TriangleUp, Diamond, TriangleDown };
constexpr std::array<Shape, 5> Shapes = {Shape::Circle, Shape::Square, Shape::TriangleUp, Shape::Diamond,
                                         Shape::TriangleDown};

Shape ShapeFor(int groupIndex)
{
    return Shapes[(groupIndex / Palette.size()) % Shapes.size()];
}

const int MarkedWavelengths[] = {460, 480, 500, 520, 540, 560, 580, 600, 620};

// At most this many labelled ticks on an axis: about one per 2 cm at 1600 by 1200.
constexpr int AxisTicks = 10;

// Beyond this many pixels from the image a point is not drawn at all: the
// raster engine's fixed-point stroker misbehaves on such coordinates, and
// only a damaged but parseable report can give them.
constexpr double FarAway = 1e6;

bool Drawable(QPointF p)
{
    return std::abs(p.x()) < FarAway && std::abs(p.y()) < FarAway;
}

// Marks that round to the same pixels look alike, so each is drawn once: a
// report of the program holds at most 1001 samples, but a made-up one may
// hold millions, and drawing every mark of those would take hours. Only
// drawable points (within FarAway) are keyed.
class DrawnOnce {
public:
    bool first(QPointF a, QPointF b = {}, double size = 0)
    {
        return seen_.insert({std::lround(a.x()), std::lround(a.y()), std::lround(b.x()), std::lround(b.y()),
                             std::lround(size)})
            .second;
    }

private:
    std::set<std::array<long, 5>> seen_;
};

// Tolerance circles are dotted, and a dotted stroke costs about a
// millisecond: beyond the most whites a report of the program can hold,
// the rest are left out (and the legend says how many).
constexpr int MostCircles = 1001;

QFont FontOfSize(double pixels, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

void DrawMarker(QPainter& painter, QPointF centre, Shape shape, double radius)
{
    switch (shape) {
    case Shape::Circle:
        painter.drawEllipse(centre, radius, radius);
        break;
    case Shape::Square: {
        const double r = radius * 0.9;
        painter.drawRect(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
        break;
    }
    case Shape::Diamond: {
        const double r = radius * 1.25;
        painter.drawPolygon(QPolygonF({centre + QPointF(0, -r), centre + QPointF(r, 0), centre + QPointF(0, r),
                                       centre + QPointF(-r, 0)}));
        break;
    }
    case Shape::TriangleUp:
    case Shape::TriangleDown: {
        const double r = radius * 1.3;
        const double s = shape == Shape::TriangleUp ? 1 : -1;
        painter.drawPolygon(QPolygonF({centre + QPointF(0, -r * s), centre + QPointF(r * 0.87, r * 0.5 * s),
                                       centre + QPointF(-r * 0.87, r * 0.5 * s)}));
        break;
    }
    }
}

// A plus for the reference white, with a pale halo so that it stays visible
// over the samples.
void DrawWhiteMarker(QPainter& painter, QPointF c, double arm, const QColor& colour, double width)
{
    for (const auto& [pen, extra] : {std::pair{QPen(Background, width * 2.6), width}, {QPen(colour, width), 0.0}}) {
        QPen p = pen;
        p.setCapStyle(Qt::SquareCap);
        painter.setPen(p);
        painter.drawLine(c + QPointF(-arm - extra, 0), c + QPointF(arm + extra, 0));
        painter.drawLine(c + QPointF(0, -arm - extra), c + QPointF(0, arm + extra));
    }
}

// Lines are clipped here rather than by the painter alone: the SVG
// generator ignores the painter's clip.
void DrawClipped(QPainter& painter, const QPolygonF& line, const QRectF& frame)
{
    for (const QPolygonF& part : ClipPolyline(line, frame))
        painter.drawPolyline(part);
}

void DrawEllipse(QPainter& painter, const PlotMapping& mapping, const Ellipse& e, const QRectF& frame)
{
    const double a = e.semiMajor * mapping.pixelsPerUnit();
    const double b = e.semiMinor * mapping.pixelsPerUnit();
    const QPointF centre = mapping.toPixel(e.centreU, e.centreV);
    if (a < 0.5 || a > FarAway || !Drawable(centre))
        return;
    DrawClipped(painter, EllipsePolygon(centre, a, std::max(b, 0.25), e.angle), frame);
}

QColor Darker(const QColor& c)
{
    return c.darker(150);
}

}  // namespace

QColor PresetColour(int groupIndex)
{
    return Palette[groupIndex % Palette.size()];
}

PlotRenderer::PlotRenderer(const ParsedReport& report, const QString& sourceName, const PlotOptions& options,
                           QSize size)
    : timestamp_(QString::fromUtf8(report.timestamp.data(), static_cast<qsizetype>(report.timestamp.size()))),
      sourceName_(sourceName),
      sampleCount_(static_cast<int>(report.samples.size())),
      options_(options),
      size_(size),
      groups_(GroupByPreset(report.samples)),
      layout_(LayoutFor(QSizeF(size))),
      mapping_(options.fullView ? FullView() : FitView(groups_, options.showStartPoints), layout_.frame)
{
}

void PlotRenderer::render(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size_)), Background);

    painter.save();
    painter.setClipRect(layout_.frame);
    drawBackdrop(painter);
    const int circlesLeftOut = drawGroups(painter);
    painter.restore();

    drawAxes(painter);
    drawTitle(painter);
    drawLegend(painter, circlesLeftOut);
    painter.restore();
}

void PlotRenderer::drawBackdrop(QPainter& painter) const
{
    const double u = layout_.unit;
    const ViewWindow& view = mapping_.view();
    const QRectF& frame = layout_.frame;

    QPolygonF gamut;
    for (const UvChromaticity& c : GamutCorners())
        gamut << mapping_.toPixel(c.u, c.v);
    const bool gamutInReach = std::all_of(gamut.begin(), gamut.end(), Drawable);
    painter.setPen(Qt::NoPen);
    painter.setBrush(GamutFill);
    if (gamutInReach) {
        QPainterPath area, inFrame;
        area.addPolygon(gamut);
        area.closeSubpath();
        inFrame.addRect(frame);
        painter.drawPath(area.intersected(inFrame));
    }

    painter.setPen(QPen(GridLine, 1.0));
    for (const double t : TicksFor(view.uMin, view.uMax, AxisTicks).values) {
        const double x = mapping_.toPixel(t, 0).x();
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    }
    for (const double t : TicksFor(view.vMin, view.vMax, AxisTicks).values) {
        const double y = mapping_.toPixel(0, t).y();
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }

    painter.setPen(QPen(GamutEdge, 0.09 * u, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    if (gamutInReach)
        DrawClipped(painter, ClosedOutline(gamut), frame);

    // Spectral locus and, dashed, the purple line joining its ends.
    QPolygonF locus;
    for (const LocusPoint& p : SpectralLocus()) {
        const UvChromaticity uv = XyToUv(p.x, p.y);
        locus << mapping_.toPixel(uv.u, uv.v);
    }
    if (!std::all_of(locus.begin(), locus.end(), Drawable))
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Ink, 0.11 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    DrawClipped(painter, locus, frame);
    painter.setPen(QPen(Ink, 0.08 * u, Qt::DashLine));
    DrawClipped(painter, QPolygonF({locus.front(), locus.back()}), frame);

    // Wavelength marks: a tick outwards from the equal-energy white and the
    // wavelength beside it, where the locus is in view.
    const UvChromaticity equalEnergy = XyToUv(1.0 / 3, 1.0 / 3);
    const QPointF inside = mapping_.toPixel(equalEnergy.u, equalEnergy.v);
    painter.setFont(FontOfSize(0.72 * u));
    const QFontMetricsF metrics(painter.font());
    for (const int nm : MarkedWavelengths) {
        const LocusPoint& p = SpectralLocus()[(nm - SpectralLocus().front().wavelength) / 5];
        const UvChromaticity uv = XyToUv(p.x, p.y);
        const QPointF at = mapping_.toPixel(uv.u, uv.v);
        if (!frame.contains(at))
            continue;
        QPointF out = at - inside;
        const double length = std::hypot(out.x(), out.y());
        if (length == 0)
            continue;
        out /= length;
        painter.setPen(QPen(Ink, 0.08 * u));
        DrawClipped(painter, QPolygonF({at, at + out * (0.5 * u)}), frame);
        const QString text = QStringLiteral("%1 nm").arg(nm);
        const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
        // Centre the label so that its nearest side clears the tick's end;
        // where that leaves the frame, put it inside the locus instead.
        const double clearance = 0.8 * u + 0.5 * std::abs(out.x()) * box.width() + 0.5 * std::abs(out.y()) * box.height();
        const QPointF half(box.width() / 2, box.height() / 2);
        QRectF label(at + out * clearance - half, box);
        if (!frame.contains(label))
            label = QRectF(at - out * (clearance - 0.3 * u) - half, box);
        if (!frame.contains(label))
            continue;
        painter.setPen(Muted);
        painter.drawText(label, Qt::AlignCenter, text);
    }
}

int PlotRenderer::drawGroups(QPainter& painter) const
{
    int circles = 0, circlesLeftOut = 0;
    const double u = layout_.unit;
    const double scale = mapping_.pixelsPerUnit();
    const double markerRadius = 0.3 * u;
    const QRectF& frame = layout_.frame;

    // Back to front: circles and ellipses, start points, samples, whites and means.
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const PresetGroup& g = groups_[i];
        const QColor colour = PresetColour(static_cast<int>(i));
        painter.setBrush(Qt::NoBrush);
        QPen circlePen(colour, 0.07 * u, Qt::DotLine);
        painter.setPen(circlePen);
        DrawnOnce drawn;
        for (const ReferenceWhite& w : g.whites) {
            const QPointF c = mapping_.toPixel(w.whiteU, w.whiteV);
            const double r = std::abs(w.radius) * scale;
            const QRectF bounds(c - QPointF(r, r), c + QPointF(r, r));
            if (!(r > 0 && r < FarAway && Drawable(c) && bounds.intersects(frame) && drawn.first(c, {}, r)))
                continue;
            if (circles == MostCircles) {
                ++circlesLeftOut;
                continue;
            }
            ++circles;
            DrawClipped(painter, EllipsePolygon(c, r, r, 0), frame);
        }
        painter.setPen(QPen(colour, 0.06 * u, Qt::DashLine));
        DrawEllipse(painter, mapping_, CovarianceEllipse(g.chosen, 2.0), frame);
        painter.setPen(QPen(colour, 0.12 * u));
        DrawEllipse(painter, mapping_, CovarianceEllipse(g.chosen, 1.0), frame);
    }

    if (options_.showStartPoints)
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            QColor colour = PresetColour(static_cast<int>(i));
            colour.setAlphaF(0.45f);
            DrawnOnce drawn;
            for (const Sample& s : groups_[i].samples) {
                const QPointF from = mapping_.toPixel(s.startU, s.startV);
                const QPointF to = mapping_.toPixel(s.chosenU, s.chosenV);
                if (!Drawable(from) || !Drawable(to) || !drawn.first(from, to))
                    continue;
                painter.setPen(QPen(colour, 0.05 * u));
                DrawClipped(painter, QPolygonF({from, to}), frame);
                painter.setBrush(Background);
                if (frame.contains(from))
                    painter.drawEllipse(from, 0.55 * markerRadius, 0.55 * markerRadius);
            }
        }

    for (std::size_t i = 0; i < groups_.size(); ++i) {
        painter.setPen(QPen(Background, 0.06 * u));
        painter.setBrush(PresetColour(static_cast<int>(i)));
        const Shape shape = ShapeFor(static_cast<int>(i));
        DrawnOnce drawn;
        for (const Sample& s : groups_[i].samples) {
            const QPointF p = mapping_.toPixel(s.chosenU, s.chosenV);
            if (frame.contains(p) && drawn.first(p))
                DrawMarker(painter, p, shape, markerRadius);
        }
    }

    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const PresetGroup& g = groups_[i];
        const QColor colour = PresetColour(static_cast<int>(i));
        DrawnOnce drawn;
        for (const ReferenceWhite& w : g.whites) {
            const QPointF c = mapping_.toPixel(w.whiteU, w.whiteV);
            if (frame.contains(c) && drawn.first(c))
                DrawWhiteMarker(painter, c, 0.55 * u, Darker(colour), 0.12 * u);
        }
        const QPointF mean = mapping_.toPixel(g.chosen.meanU, g.chosen.meanV);
        if (frame.contains(mean)) {
            painter.setPen(QPen(Ink, 0.08 * u));
            painter.setBrush(colour);
            DrawMarker(painter, mean, Shape::Diamond, 0.4 * u);
        }
    }
    return circlesLeftOut;
}

void PlotRenderer::drawAxes(QPainter& painter) const
{
    const double u = layout_.unit;
    const QRectF& frame = layout_.frame;
    const ViewWindow& view = mapping_.view();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Ink, 0.07 * u));
    painter.drawRect(frame);

    painter.setFont(FontOfSize(0.75 * u));
    const QFontMetricsF metrics(painter.font());
    const double tick = 0.4 * u;

    const Ticks uTicks = TicksFor(view.uMin, view.uMax, AxisTicks);
    for (const double t : uTicks.values) {
        const double x = mapping_.toPixel(t, 0).x();
        painter.setPen(QPen(Ink, 0.07 * u));
        painter.drawLine(QPointF(x, frame.bottom()), QPointF(x, frame.bottom() + tick));
        const QString label = QString::number(t, 'f', uTicks.decimals);
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(x - width / 2 - 2, frame.bottom() + tick + 0.15 * u, width + 4, metrics.height()),
                         Qt::AlignCenter, label);
    }
    const Ticks vTicks = TicksFor(view.vMin, view.vMax, AxisTicks);
    for (const double t : vTicks.values) {
        const double y = mapping_.toPixel(0, t).y();
        painter.setPen(QPen(Ink, 0.07 * u));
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

void PlotRenderer::drawTitle(QPainter& painter) const
{
    const double u = layout_.unit;
    const QRectF& r = layout_.title;
    const QString title = QStringLiteral("Report of %1 \u2014 %2 samples").arg(timestamp_).arg(sampleCount_);
    QString subtitle = QStringLiteral("CIE 1976 UCS (u\u2032, v\u2032), CIE 1931 2\u00b0 observer");
    if (!sourceName_.isEmpty())
        subtitle = sourceName_ + QStringLiteral("  \u00b7  ") + subtitle;

    painter.setPen(Ink);
    painter.setFont(FontOfSize(1.25 * u, true));
    QFontMetricsF metrics(painter.font());
    painter.drawText(QRectF(r.left(), r.top(), r.width(), 1.9 * u), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(title, Qt::ElideRight, r.width()));
    painter.setPen(Muted);
    painter.setFont(FontOfSize(0.8 * u));
    metrics = QFontMetricsF(painter.font());
    painter.drawText(QRectF(r.left(), r.top() + 2.0 * u, r.width(), 1.3 * u), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(subtitle, Qt::ElideRight, r.width()));
}

void PlotRenderer::drawLegend(QPainter& painter, int circlesLeftOut) const
{
    const double u = layout_.unit;
    const QRectF& box = layout_.legend;
    const bool withFigures = groups_.size() <= 8;
    const int keyLines = options_.showStartPoints ? 9 : 8;
    const double groupLines = static_cast<double>(groups_.size()) * (withFigures ? 2.0 : 1.0);
    // Shrink the lines rather than run out of the box with 32 presets.
    const double line = std::min(1.45 * u, (box.height() - 2.5 * u) / (groupLines + keyLines + 2.0));
    const double textSize = std::min(0.78 * u, 0.8 * line);
    const double markerRadius = std::min(0.3 * u, 0.3 * line);
    const double textLeft = box.left() + 2.0 * u;
    const double symbolX = box.left() + 1.0 * u;
    double y = box.top();

    auto text = [&](const QString& s, const QColor& colour, double size, bool bold = false) {
        painter.setPen(colour);
        painter.setFont(FontOfSize(size, bold));
        const QFontMetricsF metrics(painter.font());
        const double width = box.right() - textLeft;
        painter.drawText(QRectF(textLeft, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(s, Qt::ElideRight, width));
    };

    painter.setPen(Ink);
    painter.setFont(FontOfSize(0.85 * u, true));
    painter.drawText(QRectF(box.left(), y, box.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     groups_.empty() ? QStringLiteral("No samples") : QStringLiteral("Presets"));
    y += line * 1.1;

    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const PresetGroup& g = groups_[i];
        const QPointF mid(symbolX, y + line / 2);
        painter.setPen(QPen(Background, 0.06 * u));
        painter.setBrush(PresetColour(static_cast<int>(i)));
        DrawMarker(painter, mid, ShapeFor(static_cast<int>(i)), markerRadius * 1.3);
        text(QStringLiteral("preset %1, %2 samples").arg(g.preset).arg(g.samples.size()), Ink, textSize);
        y += line;
        if (withFigures) {
            const double sdU = std::sqrt(g.chosen.varianceU), sdV = std::sqrt(g.chosen.varianceV);
            text(QStringLiteral("mean %1, %2  SD %3, %4")
                     .arg(g.chosen.meanU, 0, 'f', 4)
                     .arg(g.chosen.meanV, 0, 'f', 4)
                     .arg(sdU, 0, 'f', 4)
                     .arg(sdV, 0, 'f', 4),
                 Muted, textSize * 0.85);
            y += line;
        }
    }

    y += line * 0.6;
    painter.setPen(QPen(GridLine, 0.06 * u, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    y += line * 0.4;

    const double half = 0.6 * u;
    auto key = [&](const QString& label, auto&& symbol) {
        const QPointF mid(symbolX, y + line / 2);
        painter.save();
        painter.setBrush(Qt::NoBrush);
        symbol(mid);
        painter.restore();
        text(label, Muted, textSize * 0.92);
        y += line;
    };
    key(QStringLiteral("chosen point"), [&](QPointF m) {
        painter.setPen(QPen(Background, 0.06 * u));
        painter.setBrush(Muted);
        DrawMarker(painter, m, Shape::Circle, markerRadius);
    });
    if (options_.showStartPoints)
        key(QStringLiteral("start point and its match"), [&](QPointF m) {
            painter.setPen(QPen(Muted, 0.05 * u));
            painter.drawLine(m - QPointF(half, 0), m + QPointF(half, 0));
            painter.setBrush(Background);
            painter.drawEllipse(m - QPointF(half, 0), 0.55 * markerRadius, 0.55 * markerRadius);
        });
    key(QStringLiteral("mean"), [&](QPointF m) {
        painter.setPen(QPen(Ink, 0.08 * u));
        painter.setBrush(Muted);
        DrawMarker(painter, m, Shape::Diamond, std::min(0.4 * u, 0.45 * line));
    });
    key(QStringLiteral("1 SD ellipse"), [&](QPointF m) {
        painter.setPen(QPen(Muted, 0.12 * u));
        painter.drawLine(m - QPointF(half, 0), m + QPointF(half, 0));
    });
    key(QStringLiteral("2 SD ellipse"), [&](QPointF m) {
        painter.setPen(QPen(Muted, 0.06 * u, Qt::DashLine));
        painter.drawLine(m - QPointF(half, 0), m + QPointF(half, 0));
    });
    key(QStringLiteral("reference white"), [&](QPointF m) {
        DrawWhiteMarker(painter, m, std::min(0.45 * u, 0.4 * line), Muted, 0.12 * u);
    });
    const QString circleKey = circlesLeftOut == 0
                                  ? QStringLiteral("tolerance circle")
                                  : QStringLiteral("tolerance circle (%1 more not drawn)").arg(circlesLeftOut);
    key(circleKey, [&](QPointF m) {
        painter.setPen(QPen(Muted, 0.07 * u, Qt::DotLine));
        painter.drawEllipse(m, std::min(half, 0.45 * line), std::min(half, 0.45 * line));
    });
    key(QStringLiteral("gamut of the plane"), [&](QPointF m) {
        painter.setPen(QPen(GamutEdge, 0.09 * u, Qt::DashLine));
        painter.setBrush(GamutFill);
        painter.drawRect(QRectF(m - QPointF(half, 0.35 * line), m + QPointF(half, 0.35 * line)));
    });
    key(QStringLiteral("spectral locus"), [&](QPointF m) {
        painter.setPen(QPen(Ink, 0.11 * u));
        painter.drawLine(m - QPointF(half, 0), m + QPointF(half, 0));
    });
}
