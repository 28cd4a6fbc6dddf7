#pragma once

#include "LookupTable.h"
#include "Page.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace vsgv8 {

// The page as the screen shows it, scaled to fit the target with its aspect
// kept (nearest pixel, centred, black outside the page). Each target pixel
// shows its palette index's colour as that colour's tile has it at the
// target pixel's own place, so a dither is made in the target's pixels, not
// in the page's. Only the target's pixels within `area` are written. The
// target must be a render target: 8 bits a channel (RGB32, ARGB32,
// ARGB32_Premultiplied) or 10 (RGB30, A2RGB30_Premultiplied, BGR30,
// A2BGR30_Premultiplied); the colours are opaque.
void RenderPage(const Page& page, const LookupTable& lookup, QImage& target, const QRect& area);

// The whole page into a new image of the given size and format.
QImage RenderPage(
    const Page& page, const LookupTable& lookup, QSize size, QImage::Format format = QImage::Format_RGB32);

bool IsRenderTarget(const QImage& image);

// The pixels of an image of `size` that can show page pixels of `dirty`.
QRect ImageArea(const Page& page, QSize size, const PixelRect& dirty);

}  // namespace vsgv8
