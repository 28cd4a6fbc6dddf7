#include "console/StimulusSettings.h"

#include <charconv>

namespace chromamatch {

StimulusConfiguration StimulusConfigurationOf(const EffectiveSettings& settings)
{
    StimulusConfiguration configuration;
    const std::string& output = settings.Get("stimulus_output").value;
    configuration.output = output == "headless" ? StimulusConfiguration::Output::Headless
        : output == "none"                      ? StimulusConfiguration::Output::None
                                                : StimulusConfiguration::Output::Window;
    configuration.screen = settings.Get("stimulus_screen").value;
    configuration.profilePath = settings.Get("stimulus_profile").value;
    // from_chars, as the program runs in the user's locale, whose decimal
    // comma stod would take; an empty value keeps the built-in white.
    const std::string& white = settings.Get("stimulus_white").value;
    std::from_chars(white.data(), white.data() + white.size(), configuration.whiteLuminance);
    configuration.dither = settings.Get("stimulus_dither").value == "off" ? StimulusConfiguration::Dither::Off
                                                                          : StimulusConfiguration::Dither::Spatial;
    return configuration;
}

}  // namespace chromamatch
