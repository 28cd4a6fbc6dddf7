#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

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
}  // namespace PlotColour

// The colour of the i-th preset group shown (0-based); colours repeat after
// a few groups, the marker shape then tells the groups apart.
QColor PresetColour(int groupIndex);

enum class MarkerShape { Circle, Square, TriangleUp, Diamond, TriangleDown };

// The marker of the i-th preset group's chosen points.
MarkerShape PresetShape(int groupIndex);

// The i-th marker shape, for presets when colours tell runs apart.
MarkerShape ShapeAt(int index);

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
