#include "plot/PlotStyle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chromamatch {

namespace {

// Okabe, M. & Ito, K. (2008), "Color Universal Design (CUD): how to make
// figures and presentations that are friendly to colorblind people": a
// palette that readers with any common colour-vision deficiency tell apart
// (its yellow left out: it vanishes on white; and its black, kept for what
// all series share), as the audience of a colour-vision lab may include
// such readers.
const std::array<QColor, 6> Palette = {
    QColor(0x00, 0x72, 0xb2),
    QColor(0xd5, 0x5e, 0x00),
    QColor(0x00, 0x9e, 0x73),
    QColor(0xcc, 0x79, 0xa7),
    QColor(0xe6, 0x9f, 0x00),
    QColor(0x56, 0xb4, 0xe9),
};

constexpr std::array<MarkerShape, 5> Shapes = {
    MarkerShape::Circle, MarkerShape::Square, MarkerShape::TriangleUp, MarkerShape::Diamond, MarkerShape::TriangleDown};

// Widths are in layout units: at 1600 by 1200 a unit is about 21 px, so the
// thinnest line (0.05) is a pixel wide.
constexpr std::array<MarkStyle, 11> Styles = {{
    {Mark::ChosenPoint, "chosen point", Tint::Background, 0.06, Qt::SolidLine, Qt::SquareCap, Tint::Preset, 1.0},
    // Start lines are faint: they cross each other and the markers.
    {Mark::StartLine, "trial start and its match", Tint::Preset, 0.05, Qt::SolidLine, Qt::SquareCap, Tint::Background,
        0.45},
    {Mark::Mean, "mean", Tint::Ink, 0.08, Qt::SolidLine, Qt::SquareCap, Tint::Preset, 1.0},
    {Mark::OneSdEllipse, "1 SD ellipse", Tint::Preset, 0.12, Qt::SolidLine, Qt::SquareCap, Tint::None, 1.0},
    {Mark::TwoSdEllipse, "2 SD ellipse", Tint::Preset, 0.06, Qt::DashLine, Qt::SquareCap, Tint::None, 1.0},
    {Mark::ReferenceWhite, "reference white", Tint::PresetDarker, 0.12, Qt::SolidLine, Qt::SquareCap, Tint::None, 1.0},
    {Mark::ToleranceCircle, "tolerance circle", Tint::Preset, 0.07, Qt::DotLine, Qt::SquareCap, Tint::None, 1.0},
    {Mark::Gamut, "gamut of the plane", Tint::GamutEdge, 0.09, Qt::DashLine, Qt::SquareCap, Tint::GamutFill, 1.0},
    {Mark::SpectralLocus, "spectral locus", Tint::Ink, 0.11, Qt::SolidLine, Qt::RoundCap, Tint::None, 1.0},
    // Reference marks in ink, apart from every run's colour.
    {Mark::MacAdamEllipse, "MacAdam (1942) ellipse", Tint::Ink, 0.06, Qt::SolidLine, Qt::RoundCap, Tint::None, 0.7},
    {Mark::MonitorGamut, "monitor gamut", Tint::Ink, 0.09, Qt::DashDotLine, Qt::SquareCap, Tint::None, 0.85},
}};

// StyleOf looks a mark up by its value.
static_assert([] {
    for (std::size_t i = 0; i < Styles.size(); ++i)
        if (Styles[i].mark != static_cast<Mark>(i))
            return false;
    return true;
}());

QColor ColourOf(Tint tint, const QColor& preset)
{
    switch (tint) {
    case Tint::None:
        return Qt::transparent;
    case Tint::Preset:
        return preset;
    case Tint::PresetDarker:
        return preset.darker(150);
    case Tint::Background:
        return PlotColour::Background;
    case Tint::Ink:
        return PlotColour::Ink;
    case Tint::GamutFill:
        return PlotColour::GamutFill;
    case Tint::GamutEdge:
        return PlotColour::GamutEdge;
    }
    return preset;
}

}  // namespace

QColor PresetColour(int groupIndex) { return Palette[static_cast<std::size_t>(groupIndex) % Palette.size()]; }

MarkerShape PresetShape(int groupIndex)
{
    return Shapes[(static_cast<std::size_t>(groupIndex) / Palette.size()) % Shapes.size()];
}

MarkerShape ShapeAt(int index) { return Shapes[static_cast<std::size_t>(index) % Shapes.size()]; }

// Colour first, then shape (where free), then a hollow marker.
SeriesLook SeriesLookAt(int index, bool shapesForPresets)
{
    const std::size_t i = static_cast<std::size_t>(index);
    const std::size_t shapes = shapesForPresets ? 1 : Shapes.size();
    return {Palette[i % Palette.size()], shapesForPresets ? MarkerShape::Circle : Shapes[(i / Palette.size()) % shapes],
        (i / (Palette.size() * shapes)) % 2 == 1};
}

int DistinctSeriesStyles(bool shapesForPresets)
{
    return static_cast<int>(Palette.size() * (shapesForPresets ? 1 : Shapes.size()) * 2);
}

std::span<const MarkStyle> MarkStyles() { return Styles; }

const MarkStyle& StyleOf(Mark mark) { return Styles[static_cast<std::size_t>(mark)]; }

QPen PenFor(Mark mark, const QColor& preset, double unit)
{
    const MarkStyle& style = StyleOf(mark);
    QColor colour = ColourOf(style.pen, preset);
    colour.setAlphaF(static_cast<float>(colour.alphaF() * style.opacity));
    const Qt::PenJoinStyle join = style.cap == Qt::RoundCap ? Qt::RoundJoin : Qt::BevelJoin;
    return QPen(colour, style.penWidth * unit, style.dashes, style.cap, join);
}

QBrush BrushFor(Mark mark, const QColor& preset)
{
    const MarkStyle& style = StyleOf(mark);
    return style.fill == Tint::None ? QBrush(Qt::NoBrush) : QBrush(ColourOf(style.fill, preset));
}

QFont FontOfSize(double pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

}  // namespace chromamatch
