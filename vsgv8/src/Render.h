#pragma once

#include "Page.h"
#include "Palette.h"

#include <QImage>
#include <QSize>

namespace vsgv8 {

// The page as the screen shows it, scaled to fit `size` with its aspect kept
// (nearest pixel, black outside the page). At the page's own size every
// pixel is its palette index's colour.
QImage RenderPage(const Page& page, const LookupTable& lookup, QSize size);

}  // namespace vsgv8
