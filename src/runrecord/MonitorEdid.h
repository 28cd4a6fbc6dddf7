#pragma once

#include <optional>
#include <string>

namespace chromamatch {

// The EDID that the X server holds for the RandR output of that name (the
// name QScreen::name() gives on X11), from the output's "EDID" property.
// Nothing on another platform, without RandR, or where the server has none
// (Xvfb, most virtual machines).
std::optional<std::string> MonitorEdid(const std::string& outputName);

}  // namespace chromamatch
