#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

#include <cstddef>
#include <span>

namespace chromamatch {

// The picture's fixed colours.
namespace PlotColour {
inline const QColor Background(Qt::white);
inline const QColor Ink(0x22, 0x22, 0x22);
inline const QColor Muted(0x5a, 0x5f, 0x66);
inline const QColor GridLine(0xe6, 0xe8, 0xeb);
inline const QColor GamutFill(0xf1, 0xf3, 0xf6);
inline const QColor GamutEdge(0x8a, 0x90, 0x99);
// What every group of a figure shares (one white, one tolerance circle):
// apart from every colour of the palette, so it reads as no one group's.
inline const QColor Shared(0x33, 0x33, 0x33);
}  // namespace PlotColour

// The colour of the i-th series shown (0-based); colours repeat after the
// palette's few, the marker shape or its fill then tells the series apart.
QColor PresetColour(int groupIndex);

enum class MarkerShape { Circle, Square, TriangleUp, Diamond, TriangleDown };

// The marker of the i-th preset group's chosen points.
MarkerShape PresetShape(int groupIndex);

// The i-th marker shape, for presets when colours tell runs apart.
MarkerShape ShapeAt(int index);

// How the i-th series looks: its colour, its marker (unless the shapes
// stand for presets) and whether the marker is hollow. No two series of
// the first DistinctSeriesStyles(...) look alike.
struct SeriesLook {
    QColor colour;
    MarkerShape shape;
    bool hollow;
};
SeriesLook SeriesLookAt(int index, bool shapesForPresets);
int DistinctSeriesStyles(bool shapesForPresets);

// The kinds of mark that the legend explains, in the order of its key.
enum class Mark {
    ChosenPoint,
    StartLine,  // a start point joined to its chosen point
    Mean,
    OneSdEllipse,
    TwoSdEllipse,
    ReferenceWhite,
    ToleranceCircle,
    Gamut,
    SpectralLocus,
    MacAdamEllipse,  // a reference ellipse of colour-matching spread
    MonitorGamut,  // what the stimulus monitor can show at the stimulus luminance
};
inline constexpr std::size_t MarkCount = 11;

// Where a pen or a fill takes its colour. Marks of one preset group take the
// group's colour; the legend, which speaks of no one group, gives them
// PlotColour::Muted in its place.
enum class Tint { None, Preset, PresetDarker, Background, Ink, GamutFill, GamutEdge };

struct MarkStyle {
    Mark mark;
    const char* caption;  // its line in the legend
    Tint pen;
    double penWidth;  // in layout units (PlotLayout::unit)
    Qt::PenStyle dashes;
    Qt::PenCapStyle cap;
    Tint fill;
    double opacity;  // of the pen's colour
};

// Every keyed mark, in the order of the legend. The picture and its legend
// both take their pens and fills from here, so that a key always looks like
// the mark it explains.
std::span<const MarkStyle> MarkStyles();
const MarkStyle& StyleOf(Mark mark);

// The pen and the brush of a mark, in layout units of `unit` pixels, for the
// preset group of colour `preset`.
QPen PenFor(Mark mark, const QColor& preset, double unit);
QBrush BrushFor(Mark mark, const QColor& preset);

// The picture's typeface at a size in pixels.
QFont FontOfSize(double pixels, bool bold = false);

}  // namespace chromamatch
