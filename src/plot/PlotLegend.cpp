#include "plot/PlotLegend.h"

#include "plot/PlotMarks.h"
#include "plot/PlotStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chromamatch {

namespace {

// Lines of the legend, top to bottom, at most line pixels apart.
class LegendLines {
public:
    LegendLines(QPainter& painter, const QRectF& box, double unit, double line)
        : painter_(painter), box_(box), unit_(unit), line_(line), y_(box.top())
    {}

    double Line() const { return line_; }
    QPointF SymbolCentre() const { return {box_.left() + 1.0 * unit_, y_ + line_ / 2}; }

    void Heading(const QString& s)
    {
        painter_.setPen(PlotColour::Ink);
        painter_.setFont(FontOfSize(0.85 * unit_, true));
        painter_.drawText(QRectF(box_.left(), y_, box_.width(), line_), Qt::AlignLeft | Qt::AlignVCenter, s);
        y_ += line_ * 1.1;
    }

    // Text beside the symbol's place, cut short with an ellipsis to fit.
    void Text(const QString& s, const QColor& colour, double size)
    {
        const double left = box_.left() + 2.0 * unit_;
        const double width = box_.right() - left;
        painter_.setPen(colour);
        painter_.setFont(FontOfSize(size));
        const QFontMetricsF metrics(painter_.font());
        painter_.drawText(QRectF(left, y_, width, line_), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(s, Qt::ElideRight, width));
        y_ += line_;
    }

    void Rule()
    {
        y_ += line_ * 0.6;
        painter_.setPen(QPen(PlotColour::GridLine, 0.06 * unit_, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(QPointF(box_.left(), y_), QPointF(box_.right(), y_));
        y_ += line_ * 0.4;
    }

private:
    QPainter& painter_;
    const QRectF& box_;
    double unit_;
    double line_;
    double y_;
};

// A mark's key: a small sample of it drawn with the picture's own style, in
// the muted colour that stands for any preset group's.
void DrawKeySymbol(QPainter& painter, Mark mark, QPointF centre, double unit, double line, double markerRadius)
{
    painter.setPen(PenFor(mark, PlotColour::Muted, unit));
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
    const double u = layout.unit;
    const QRectF& box = layout.legend;
    const GroupedRuns& grouped = content.grouped;
    const std::vector<PresetGroup>& groups = grouped.groups;
    const bool byPreset = grouped.by == ColourBy::Preset;
    const bool withFigures = groups.size() <= 8;
    const bool presetShapes = !byPreset && grouped.presets.size() > 1;

    const auto shown = [&](Mark mark) {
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
    if (content.showStartPoints && content.firstStartsUnknown)
        ++keyLines;
    const double colourLines = byPreset ? static_cast<double>(groups.size()) * (withFigures ? 2.0 : 1.0)
                                        : static_cast<double>(grouped.series.size()) +
            (presetShapes ? static_cast<double>(grouped.presets.size()) + 1.1 : 0.0);
    // Shrink the lines rather than run out of the box with 32 presets.
    const double line = std::min(1.45 * u, (box.height() - 2.5 * u) / (colourLines + keyLines + 2.0));
    const double textSize = std::min(0.78 * u, 0.8 * line);
    const double markerRadius = std::min(0.3 * u, 0.3 * line);
    LegendLines lines(painter, box, u, line);

    if (groups.empty())
        lines.Heading(QStringLiteral("No samples"));
    else if (byPreset)
        lines.Heading(QStringLiteral("Presets"));
    else
        lines.Heading(
            grouped.by == ColourBy::Run ? QStringLiteral("Colours: runs") : QStringLiteral("Colours: observers"));

    if (byPreset)
        for (const PresetGroup& g : groups) {
            const QColor colour = PresetColour(static_cast<int>(g.series));
            painter.setPen(PenFor(Mark::ChosenPoint, colour, u));
            painter.setBrush(BrushFor(Mark::ChosenPoint, colour));
            DrawMarker(painter, lines.SymbolCentre(), PresetShape(static_cast<int>(g.series)), markerRadius * 1.3);
            lines.Text(QStringLiteral("preset %1, %2").arg(g.preset).arg(SamplesText(g.samples.size())),
                PlotColour::Ink, textSize);
            if (withFigures)
                lines.Text(QStringLiteral("mean %1, %2  SD %3, %4")
                               .arg(g.chosen.meanU, 0, 'f', 4)
                               .arg(g.chosen.meanV, 0, 'f', 4)
                               .arg(std::sqrt(g.chosen.varianceU), 0, 'f', 4)
                               .arg(std::sqrt(g.chosen.varianceV), 0, 'f', 4),
                    PlotColour::Muted, textSize * 0.85);
        }
    else {
        for (std::size_t i = 0; i < grouped.series.size(); ++i) {
            const Series& series = grouped.series[i];
            const QColor colour = PresetColour(static_cast<int>(i));
            painter.setPen(PenFor(Mark::ChosenPoint, colour, u));
            painter.setBrush(BrushFor(Mark::ChosenPoint, colour));
            DrawMarker(painter, lines.SymbolCentre(), MarkerShape::Circle, markerRadius * 1.3);
            lines.Text(QString::fromStdString(series.label) + QStringLiteral(", ") + SamplesText(series.samples),
                PlotColour::Ink, textSize);
        }
        if (presetShapes) {
            lines.Text(QStringLiteral("Shapes: presets"), PlotColour::Ink, textSize);
            for (std::size_t i = 0; i < grouped.presets.size(); ++i) {
                painter.setPen(PenFor(Mark::ChosenPoint, PlotColour::Muted, u));
                painter.setBrush(BrushFor(Mark::ChosenPoint, PlotColour::Muted));
                DrawMarker(painter, lines.SymbolCentre(), ShapeAt(static_cast<int>(i)), markerRadius * 1.3);
                lines.Text(QStringLiteral("preset %1").arg(grouped.presets[i]), PlotColour::Muted, textSize);
            }
        }
    }

    lines.Rule();
    for (const MarkStyle& style : MarkStyles()) {
        if (!shown(style.mark))
            continue;
        QString caption = QString::fromUtf8(style.caption);
        if (style.mark == Mark::ToleranceCircle && content.circlesLeftOut > 0)
            caption += QStringLiteral(" (%1 more not drawn)").arg(content.circlesLeftOut);
        if (style.mark == Mark::MacAdamEllipse)
            caption += QStringLiteral(", %1 SD").arg(content.macadamMultiple);
        if (style.mark == Mark::MonitorGamut)
            caption = content.monitorGamutCaption;
        painter.save();
        DrawKeySymbol(painter, style.mark, lines.SymbolCentre(), u, line, markerRadius);
        painter.restore();
        lines.Text(caption, PlotColour::Muted, textSize * 0.92);
        if (style.mark == Mark::StartLine && content.firstStartsUnknown)
            lines.Text(QStringLiteral("first sample of a report: no start"), PlotColour::Muted, textSize * 0.85);
    }
}

}  // namespace chromamatch
