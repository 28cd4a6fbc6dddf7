#pragma once

#include "Output.h"

#include <QSize>

#include <memory>
#include <string>

namespace vsgv8 {

// Size of the page shown in the preview window when there is no stimulus
// screen: the stimulus screen of the laboratory's original set-up.
inline constexpr int PreviewPageWidth = 1024;
inline constexpr int PreviewPageHeight = 768;

// Side of the preview window, pixels: it stands in the control screen's
// bottom-left corner, left of the chromaticity plane (column 256) and below
// the operator's labels (row 430).
inline constexpr int PreviewSide = 256;

// Opens a window on the stimulus screen: full-screen on `screenSetting`'s
// screen, or on the first screen that is not the control (primary) screen;
// a small preview window on the control screen when that is the one. Needs
// a QGuiApplication. Sets `pageSize` to the size the pages must have; on
// failure returns null and names the cause in `error`.
std::unique_ptr<Output> OpenWindowOutput(const std::string& screenSetting, QSize& pageSize, std::string& error);

}  // namespace vsgv8
