#include "Settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vsgv8 {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::optional<Settings> ReadSettings(std::string& error)
{
    Settings settings;

    const std::string output = Variable(OutputVariable);
    if (output.empty() || output == "window") {
        settings.output = OutputKind::Window;
    } else if (output == "headless") {
        settings.output = OutputKind::Headless;
    } else if (output == "none") {
        settings.output = OutputKind::None;
    } else {
        error = std::string(OutputVariable) + " is " + Quoted(output) + "; it must be window, headless or none";
        return std::nullopt;
    }

    settings.screen = Variable(ScreenVariable);
    settings.profilePath = Variable(ProfileVariable);

    const std::string white = Variable(WhiteVariable);
    if (!white.empty()) {
        // The whole text must be one decimal number: no blanks, no units.
        double value = 0;
        const char* end = white.data() + white.size();
        const auto [stop, status] = std::from_chars(white.data(), end, value);
        if (status != std::errc() || stop != end || !std::isfinite(value) || !(value > 0)) {
            error = std::string(WhiteVariable) + " is " + Quoted(white) +
                "; it must be the monitor's white luminance in cd/m2, a number above 0";
            return std::nullopt;
        }
        settings.whiteLuminance = value;
    }

    const std::string dither = Variable(DitherVariable);
    if (dither.empty() || dither == "spatial") {
        settings.dither = DitherMode::Spatial;
    } else if (dither == "off") {
        settings.dither = DitherMode::Off;
    } else {
        error = std::string(DitherVariable) + " is " + Quoted(dither) + "; it must be spatial or off";
        return std::nullopt;
    }
    return settings;
}

}  // namespace vsgv8
