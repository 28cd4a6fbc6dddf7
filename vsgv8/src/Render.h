#pragma once

#include "Page.h"
#include "Palette.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace vsgv8 {

// The page as the screen shows it, scaled to fit the target with its aspect
// kept (nearest pixel, centred, black outside the page). At the page's own
// size every pixel is its palette index's colour. Only the target's pixels
// within `area` are written. The target must be a 32-bit RGB image (RGB32,
// ARGB32 or ARGB32_Premultiplied: the colours are opaque).
void RenderPage(const Page& page, const LookupTable& lookup, QImage& target, const QRect& area);

// The whole page into a new RGB32 image of the given size.
QImage RenderPage(const Page& page, const LookupTable& lookup, QSize size);

bool IsRenderTarget(const QImage& image);

// The pixels of an image of `size` that can show page pixels of `dirty`.
QRect ImageArea(const Page& page, QSize size, const PixelRect& dirty);

}  // namespace vsgv8
