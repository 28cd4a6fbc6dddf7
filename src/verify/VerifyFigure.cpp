/*
 * Draws a run's (u', v') chart into a 1600 by 1200 RGB image with QPainter and saves it as a PNG.
 * The view is fitted around the colour targets, and the plot module's layout and mapping then turn
 * chromaticities into pixels. Grid, spectral locus, reading dots, tolerance circles, target
 * crosses and mean squares are drawn clipped to the frame. The frame outline, tick labels, axis
 * names and legend are drawn unclipped after them. Colour i of `colours` is paired with entry i of
 * `judgement.colours`, whose verdict picks the hue of that colour's circle, square and reading
 * dots.
 */
#include "verify/VerifyFigure.h"

#include "plot/PlotMapping.h"
#include "plot/PlotStyle.h"
#include "plot/SpectralLocus.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace chromamatch {

namespace {

constexpr int Width = 1600;
constexpr int Height = 1200;

// Green for pass and red for fail; inconclusive, and any value outside the three named, falls
// through to orange.
QColor VerdictColour(ColourVerdict verdict)
{
    switch (verdict) {
    case ColourVerdict::Pass:
        return QColor(0x1b, 0x7f, 0x3b);
    case ColourVerdict::Fail:
        return QColor(0xc0, 0x1c, 0x28);
    case ColourVerdict::Inconclusive:
        break;
    }
    return QColor(0xc6, 0x7c, 0x00);
}

}  // namespace

bool WriteVerifyFigure(const QString& path, const std::vector<TestColour>& colours,
    const std::vector<Reading>& readings, const Judgement& judgement, const Tolerances& tolerances)
{
    // The window starts inverted (minimum 1, maximum 0), so the first target replaces both bounds
    // on each axis.
    ViewWindow view{1, 0, 1, 0};
    for (const TestColour& c : colours) {
        view.uMin = std::min(view.uMin, c.target.u);
        view.uMax = std::max(view.uMax, c.target.u);
        view.vMin = std::min(view.vMin, c.target.v);
        view.vMax = std::max(view.vMax, c.target.v);
    }
    // The margin is a tenth of the wider span plus four tolerance radii, so every circle stays
    // inside the window: targets over u' 0.18..0.22 and v' 0.44..0.50 with a tolerance of 0.004
    // give 0.1 × 0.06 + 0.016 = 0.022 on every side.
    const double margin = 0.1 * std::max(view.uMax - view.uMin, view.vMax - view.vMin) + 4 * tolerances.uv;
    view = {view.uMin - margin, view.uMax + margin, view.vMin - margin, view.vMax + margin};

    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(PlotColour::Background);
    // The layout splits the image into title, frame, axis, and legend rectangles, and its `unit`
    // sets both the font's pixel size and the height of the labels.
    const PlotLayout layout = LayoutFor(QSizeF(Width, Height));
    const PlotMapping mapping(view, layout.frame);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(layout.unit));
    painter.setFont(font);

    painter.setPen(PlotColour::Ink);
    painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("Verification: %1 (tolerance circles of %2 in u'v')")
            .arg(QString::fromLatin1(OutcomeName(judgement.outcome)))
            .arg(tolerances.uv));

    // Ticks and grid over the frame, the spectral locus where it enters it.
    const ViewWindow& shown = mapping.View();
    // Grid, locus and marks are clipped to the frame so the locus and far readings cannot spill
    // over the axes; clipping is lifted again before the labels.
    painter.setClipRect(layout.frame);
    painter.setPen(QPen(PlotColour::GridLine, 1));
    // Ticks come from the window the mapping reports, and the same tick values are reused for the
    // labels under and beside the frame.
    const Ticks uTicks = TicksFor(shown.uMin, shown.uMax, 8);
    const Ticks vTicks = TicksFor(shown.vMin, shown.vMax, 8);
    for (const double u : uTicks.values)
        painter.drawLine(mapping.ToPixel(u, shown.vMin), mapping.ToPixel(u, shown.vMax));
    for (const double v : vTicks.values)
        painter.drawLine(mapping.ToPixel(shown.uMin, v), mapping.ToPixel(shown.uMax, v));
    QPainterPath locus;
    bool firstPoint = true;
    // Locus points are in x, y and are converted to u'v' one at a time; the first starts the path
    // and each later one extends it.
    for (const LocusPoint& point : SpectralLocus()) {
        const UvChromaticity uv = XyToUv(point.x, point.y);
        const QPointF at = mapping.ToPixel(uv.u, uv.v);
        if (firstPoint)
            locus.moveTo(at);
        else
            locus.lineTo(at);
        firstPoint = false;
    }
    // closeSubpath joins the last point back to the first, closing the outline.
    locus.closeSubpath();
    painter.setPen(QPen(PlotColour::GamutEdge, 1.5));
    painter.drawPath(locus);

    // A single pixels-per-unit scale serves both axes, so the u'v' tolerance becomes a circle
    // radius in pixels.
    const double radius = tolerances.uv * mapping.PixelsPerUnit();
    for (const Reading& r : readings)
        if ((r.phase == Phase::Block || r.phase == Phase::WhiteCheck) && r.colour < judgement.colours.size()) {
            painter.setPen(Qt::NoPen);
            QColor dot = VerdictColour(judgement.colours[r.colour].verdict);
            // Partly transparent, so dots piled on one another still show through.
            dot.setAlpha(110);
            painter.setBrush(dot);
            painter.drawEllipse(mapping.ToPixel(r.measured.u, r.measured.v), 3.0, 3.0);
        }
    // Stops at the shorter of the two lists, so a colour without a judgement gets no circle, cross
    // or square.
    for (std::size_t i = 0; i < colours.size() && i < judgement.colours.size(); ++i) {
        const QColor colour = VerdictColour(judgement.colours[i].verdict);
        const QPointF target = mapping.ToPixel(colours[i].target.u, colours[i].target.v);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, 1.5));
        painter.drawEllipse(target, radius, radius);
        painter.setPen(QPen(PlotColour::Ink, 1.5));
        painter.drawLine(target - QPointF(6, 0), target + QPointF(6, 0));
        painter.drawLine(target - QPointF(0, 6), target + QPointF(0, 6));
        // A colour with no readings has no mean to mark.
        if (judgement.colours[i].n > 0) {
            painter.setPen(QPen(colour, 2));
            const QPointF mean = mapping.ToPixel(judgement.colours[i].mean.u, judgement.colours[i].mean.v);
            painter.drawRect(QRectF(mean - QPointF(4, 4), QSizeF(8, 8)));
        }
    }
    // The frame outline and the labels lie partly outside the frame's clip, so they need the clip
    // turned off.
    painter.setClipping(false);

    painter.setPen(QPen(PlotColour::Ink, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.frame);
    for (const double u : uTicks.values) {
        const QPointF at = mapping.ToPixel(u, shown.vMin);
        // Each u' label is centred in a 120-pixel box on its tick, one and a half units high,
        // inside the bottom axis band.
        painter.drawText(QRectF(at.x() - 60, layout.bottomAxis.top(), 120, layout.unit * 1.5), Qt::AlignCenter,
            QString::number(u, 'f', uTicks.decimals));
    }
    for (const double v : vTicks.values) {
        const QPointF at = mapping.ToPixel(shown.uMin, v);
        // Each v' label is right-aligned 8 pixels short of the left axis band's right edge and
        // centred vertically on its tick.
        painter.drawText(
            QRectF(layout.leftAxis.left(), at.y() - layout.unit, layout.leftAxis.width() - 8, 2 * layout.unit),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'f', vTicks.decimals));
    }
    painter.drawText(layout.bottomAxis, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("u'"));
    painter.drawText(layout.leftAxis, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("v'"));
    const QString legend = QStringLiteral(
        "+  target\n\u25a1  mean of the readings\n\u2022  readings\n\u25cb  tolerance\n\ngreen: pass\nred: fail\n"
        "orange: inconclusive");
    painter.drawText(layout.legend, Qt::AlignLeft | Qt::AlignTop, legend);
    // The painter must end before saving so that every stroke is in the image; save returns false
    // when the PNG cannot be written.
    painter.end();
    return image.save(path, "PNG");
}

}  // namespace chromamatch
