#pragma once

#include "VideoLookupTable.h"

class QScreen;

namespace vsgv8 {

// Reads the video lookup table that `screen`'s pixels go through on their
// way to the monitor, without changing it. On X11 it is the gamma ramp of
// the RandR CRTC that drives the screen; Qt's virtual platforms (offscreen,
// minimal) have no table; elsewhere the table is unavailable.
VideoTableReading ReadVideoTable(const QScreen& screen);

}  // namespace vsgv8
