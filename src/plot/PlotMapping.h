#pragma once

#include "chromaticity/Plane.h"
#include "plot/PresetGroups.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>
#include <vector>

namespace chromamatch {

// A range of (u', v') to show.
struct ViewWindow {
    double uMin;
    double uMax;
    double vMin;
    double vMax;
};

// u' and v' from 0 to 0.65, the whole chromaticity plane.
ViewWindow FullView();

// The chosen points, the recorded whites with their tolerance circles and the
// 2-SD ellipses of all groups (and the start points if asked), with a margin.
// With no samples, the gamut.
ViewWindow FitView(std::span<const PresetGroup> groups, bool withStartPoints);

// Where the parts of the picture go, in image pixels. Everything drawn lies
// in one of these rectangles; the rest of the image stays background.
struct PlotLayout {
    double unit;  // base text size, px
    QRectF title;  // title and subtitle, above the frame; empty without a title
    QRectF frame;  // the diagram itself; data is clipped to it
    QRectF leftAxis;  // v' ticks, tick labels and axis name
    QRectF bottomAxis;  // u' ticks, tick labels and axis name
    QRectF legend;  // beside or below the frame, so that it never covers data
    // Pens are MarkStyle::penWidth times this many pixels: unit on screen;
    // in print, such that the thinnest mark has the asked line width.
    double stroke = 0;
    // How far text sizes spread about unit: 1 on screen (a title 1.25
    // units high); in print far less, so all text stays near the asked size.
    double textSpread = 1;
    QSizeF image;
    // The panels (small multiples) inside frame, row by row; one is frame.
    std::vector<QRectF> panels;
};

// The size in pixels of text that is `factor` times the base size on screen.
double TextPixels(const PlotLayout& layout, double factor);

// A picture for the screen: the legend right of the frame.
PlotLayout LayoutFor(QSizeF image, bool withTitle = true, std::size_t panelCount = 1);

// A picture for print, `width` pixels wide with text of `fontPixels` and
// the thinnest line `linePixels` wide: the legend below the frame across the
// width, `legendHeight` high. Without a height, as high as a frame of
// `frameAspect` (height over width) needs.
PlotLayout PrintLayoutFor(double width, std::optional<double> height, double fontPixels, double linePixels,
    bool withTitle, double legendHeight, double frameAspect, std::size_t panelCount);

// The panels' frames in `frame`, in a grid of about its shape, `gap` apart
// across and `labelGap` down (where each panel's label goes).
std::vector<QRectF> PanelFrames(const QRectF& frame, std::size_t count, double gap, double labelGap);

// (u', v') to image pixels with one scale on both axes, so that ellipses and
// circles keep their shape; v' grows upwards. The view is widened about its
// centre along one axis to fill the frame exactly. A view of zero span is
// first widened about its centre (at least 0.01, and more far from the
// origin, where rounding would leave no span); one that is not finite
// gives way to the full plane.
class PlotMapping {
public:
    PlotMapping(const ViewWindow& view, const QRectF& frame);

    QPointF ToPixel(double u, double v) const;
    double PixelsPerUnit() const { return scale_; }
    const ViewWindow& View() const { return view_; }
    const QRectF& Frame() const { return frame_; }

private:
    ViewWindow view_;
    QRectF frame_;
    double scale_;
};

// Round tick values (1, 2 or 5 times a power of ten apart) from lo to hi, at
// most maxCount + 1 of them, and the decimals their labels need; none where
// lo to hi is no finite range.
struct Ticks {
    std::vector<double> values;
    int decimals;
};

Ticks TicksFor(double lo, double hi, int maxCount);

}  // namespace chromamatch
