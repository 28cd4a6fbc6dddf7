#include "plot/PlotLegend.h"

#include "plot/PlotMarks.h"
#include "plot/PlotStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace chromamatch {

namespace {

// Lines of the legend, top to bottom, at most line pixels apart.
class LegendLines {
public:
    LegendLines(QPainter& painter, const QRectF& box, const PlotLayout& layout, double line, bool wrap)
        : painter_(painter), box_(box), layout_(layout), unit_(layout.unit), line_(line), wrap_(wrap), y_(box.top())
    {}

    double Line() const { return line_; }
    double Used() const { return y_ - box_.top(); }
    QPointF SymbolCentre() const { return {box_.left() + 1.0 * unit_, y_ + line_ / 2}; }

    void Heading(const QString& s)
    {
        painter_.setPen(PlotColour::Ink);
        painter_.setFont(FontOfSize(TextPixels(layout_, 0.85), true));
        painter_.drawText(QRectF(box_.left(), y_, box_.width(), line_), Qt::AlignLeft | Qt::AlignVCenter, s);
        y_ += line_ * 1.1;
    }

    // Text beside the symbol's place, in full: wrapped onto further lines
    // where it is too long, or on a crowded screen legend cut short.
    void Text(const QString& s, const QColor& colour, double size)
    {
        const double left = box_.left() + 2.0 * unit_;
        const double width = std::max(box_.right() - left, 1.0);
        painter_.setPen(colour);
        painter_.setFont(FontOfSize(size));
        const QFontMetricsF metrics(painter_.font());
        if (!wrap_) {
            painter_.drawText(QRectF(left, y_, width, line_), Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(s, Qt::ElideRight, width));
            y_ += line_;
            return;
        }
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF needed = metrics.boundingRect(QRectF(left, 0, width, 1e6), flags, s);
        const double extra = std::max(0.0, needed.height() - metrics.height());
        const double top = y_ + (line_ - metrics.height()) / 2;
        painter_.drawText(QRectF(left, top, width, needed.height() + 1), flags, s);
        y_ += line_ + extra;
    }

    void Rule()
    {
        y_ += line_ * 0.6;
        painter_.setPen(QPen(PlotColour::GridLine, 0.06 * layout_.stroke, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(QPointF(box_.left(), y_), QPointF(box_.right(), y_));
        y_ += line_ * 0.4;
    }

private:
    QPainter& painter_;
    QRectF box_;
    const PlotLayout& layout_;
    double unit_;
    double line_;
    bool wrap_;
    double y_;
};

// A mark's key: a small sample of it drawn with the picture's own style, in
// the muted colour that stands for any preset group's.
void DrawKeySymbol(
    QPainter& painter, Mark mark, QPointF centre, double unit, double stroke, double line, double markerRadius)
{
    painter.setPen(PenFor(mark, PlotColour::Muted, stroke));
    painter.setBrush(BrushFor(mark, PlotColour::Muted));
    const double half = 0.6 * unit;
    const QPointF left = centre - QPointF(half, 0);
    const QPointF right = centre + QPointF(half, 0);
    switch (mark) {
    case Mark::ChosenPoint:
        DrawMarker(painter, centre, MarkerShape::Circle, markerRadius);
        break;
    case Mark::StartLine:
        painter.drawLine(left, right);
        painter.drawEllipse(left, 0.55 * markerRadius, 0.55 * markerRadius);
        break;
    case Mark::Mean:
        DrawMarker(painter, centre, MarkerShape::Diamond, std::min(0.4 * unit, 0.45 * line));
        break;
    case Mark::OneSdEllipse:
    case Mark::TwoSdEllipse:
    case Mark::SpectralLocus:
        painter.drawLine(left, right);
        break;
    case Mark::ReferenceWhite:
        DrawWhiteMarker(painter, centre, std::min(0.45 * unit, 0.4 * line), painter.pen());
        break;
    case Mark::ToleranceCircle: {
        const double r = std::min(half, 0.45 * line);
        painter.drawEllipse(centre, r, r);
        break;
    }
    case Mark::Gamut:
        painter.drawRect(QRectF(centre - QPointF(half, 0.35 * line), centre + QPointF(half, 0.35 * line)));
        break;
    case Mark::MacAdamEllipse:
        painter.drawEllipse(centre, half, 0.3 * line);
        break;
    case Mark::MonitorGamut:
        painter.drawLine(left, right);
        break;
    }
}

}  // namespace

QString SamplesText(std::size_t count)
{
    return count == 1 ? QStringLiteral("1 sample") : QStringLiteral("%1 samples").arg(count);
}

void DrawLegend(QPainter& painter, const PlotLayout& layout, const LegendContent& content)
{
    DrawLegendIn(painter, layout, layout.legend, false, content);
}

double DrawLegendIn(
    QPainter& painter, const PlotLayout& layout, const QRectF& box, bool twoColumns, const LegendContent& content)
{
    const double u = layout.unit;
    const GroupedRuns& grouped = content.grouped;
    const bool byPreset = grouped.by == ColourBy::Preset;
    const bool withFigures = byPreset && grouped.series.size() <= 8 && grouped.groups.size() == grouped.series.size();
    const bool presetShapes = !byPreset && grouped.presets.size() > 1;

    const auto shown = [&](Mark mark) {
        if (!content.inView[static_cast<std::size_t>(mark)])
            return false;
        switch (mark) {
        case Mark::StartLine:
            return content.showStartPoints;
        case Mark::MacAdamEllipse:
            return content.macadamMultiple > 0;
        case Mark::MonitorGamut:
            return !content.monitorGamutCaption.isEmpty();
        default:
            return true;
        }
    };
    double keyLines = 0;
    for (const MarkStyle& style : MarkStyles())
        keyLines += shown(style.mark) ? 1 : 0;
    if (shown(Mark::StartLine) && content.firstStartsUnknown)
        ++keyLines;
    const double colourLines = static_cast<double>(grouped.series.size()) * (withFigures ? 2.0 : 1.0) +
        (presetShapes ? static_cast<double>(grouped.presets.size()) + 1.1 : 0.0);
    // On screen, shrink the lines rather than run out of the box with 32
    // presets; a print's legend is as high as it needs.
    const double line =
        content.wrap ? 1.3 * u : std::min(1.45 * u, (box.height() - 2.5 * u) / (colourLines + keyLines + 2.0));
    const double textSize = content.wrap ? TextPixels(layout, 0.78) : std::min(TextPixels(layout, 0.78), 0.8 * line);
    const double smallText = content.wrap ? textSize : textSize * 0.85;
    const double markerRadius = std::min(0.3 * u, 0.3 * line);
    const double half = twoColumns ? (box.width() - u) / 2 : box.width();
    const QRectF colourBox(box.left(), box.top(), half, box.height());
    LegendLines lines(painter, colourBox, layout, line, content.wrap);

    if (grouped.groups.empty())
        lines.Heading(QStringLiteral("No samples"));
    else if (byPreset)
        lines.Heading(QStringLiteral("Presets"));
    else
        lines.Heading(
            grouped.by == ColourBy::Run ? QStringLiteral("Colours: runs") : QStringLiteral("Colours: observers"));

    const auto seriesSymbol = [&](std::size_t i, std::optional<MarkerShape> shape) {
        const SeriesLook look = SeriesLookAt(static_cast<int>(i), presetShapes);
        painter.setPen(look.hollow ? QPen(look.colour, 0.12 * layout.stroke)
                                   : PenFor(Mark::ChosenPoint, look.colour, layout.stroke));
        painter.setBrush(look.hollow ? QBrush(PlotColour::Background) : BrushFor(Mark::ChosenPoint, look.colour));
        DrawMarker(painter, lines.SymbolCentre(), shape.value_or(look.shape), markerRadius * 1.3);
    };
    for (std::size_t i = 0; i < grouped.series.size(); ++i) {
        const Series& series = grouped.series[i];
        seriesSymbol(i,
            byPreset ? std::nullopt
                     : std::optional<MarkerShape>(
                           presetShapes ? MarkerShape::Circle : SeriesLookAt(static_cast<int>(i), false).shape));
        lines.Text(QString::fromStdString(series.label) + QStringLiteral(", ") + SamplesText(series.samples),
            PlotColour::Ink, textSize);
        if (withFigures) {
            const PresetGroup& g = grouped.groups[i];
            lines.Text(QStringLiteral("mean %1, %2  SD %3, %4")
                           .arg(g.chosen.meanU, 0, 'f', 4)
                           .arg(g.chosen.meanV, 0, 'f', 4)
                           .arg(std::sqrt(g.chosen.varianceU), 0, 'f', 4)
                           .arg(std::sqrt(g.chosen.varianceV), 0, 'f', 4),
                PlotColour::Muted, smallText);
        }
    }
    if (presetShapes) {
        lines.Text(QStringLiteral("Shapes: presets"), PlotColour::Ink, textSize);
        for (std::size_t i = 0; i < grouped.presets.size(); ++i) {
            painter.setPen(PenFor(Mark::ChosenPoint, PlotColour::Muted, layout.stroke));
            painter.setBrush(BrushFor(Mark::ChosenPoint, PlotColour::Muted));
            DrawMarker(painter, lines.SymbolCentre(), ShapeAt(static_cast<int>(i)), markerRadius * 1.3);
            lines.Text(QStringLiteral("preset %1").arg(grouped.presets[i]), PlotColour::Muted, textSize);
        }
    }

    double used = lines.Used();
    QRectF keyBox = colourBox;
    if (twoColumns)
        keyBox = QRectF(box.left() + half + u, box.top(), half, box.height());
    else
        keyBox.setTop(box.top() + used);
    LegendLines key(painter, keyBox, layout, line, content.wrap);
    if (!twoColumns)
        key.Rule();
    for (const MarkStyle& style : MarkStyles()) {
        if (!shown(style.mark))
            continue;
        QString caption = QString::fromUtf8(style.caption);
        if (style.mark == Mark::ToleranceCircle && content.circlesLeftOut > 0)
            caption += QStringLiteral(" (%1 more not drawn)").arg(content.circlesLeftOut);
        if ((style.mark == Mark::ReferenceWhite || style.mark == Mark::ToleranceCircle) && content.sharedWhites)
            caption += QStringLiteral(" (grey: shared)");
        if (style.mark == Mark::MacAdamEllipse)
            caption += QStringLiteral(", %1 SD").arg(content.macadamMultiple);
        if (style.mark == Mark::MonitorGamut)
            caption = content.monitorGamutCaption;
        painter.save();
        DrawKeySymbol(painter, style.mark, key.SymbolCentre(), u, layout.stroke, line, markerRadius);
        painter.restore();
        key.Text(caption, PlotColour::Muted, content.wrap ? textSize : textSize * 0.92);
        if (style.mark == Mark::StartLine && content.firstStartsUnknown)
            key.Text(QStringLiteral("first sample of a report: no start"), PlotColour::Muted, smallText);
    }
    return twoColumns ? std::max(used, key.Used()) : used + key.Used();
}

}  // namespace chromamatch
