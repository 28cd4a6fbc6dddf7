/*
 * Builds from the test's library configuration the StimulusConfiguration the program's stimulus
 * device takes, so a device made in a test opens with the same output, screen, profile, white
 * luminance and dither.
 */
#pragma once

#include "StimulusTestSupport.h"
#include "stimulus/StimulusConfiguration.h"

namespace chromamatch {

namespace stimulus_test {

// The test's configuration (StimulusTestSupport.h) as the program's stimulus
// device takes it.
inline StimulusConfiguration DeviceConfiguration()
{
    const TestConfiguration& c = Configuration();
    StimulusConfiguration configuration;
    // Any output other than headless or none becomes a window.
    configuration.output = c.output == VSGX_OUTPUT_HEADLESS ? StimulusConfiguration::Output::Headless
        : c.output == VSGX_OUTPUT_NONE                      ? StimulusConfiguration::Output::None
                                                            : StimulusConfiguration::Output::Window;
    configuration.screen = c.screen;
    configuration.profilePath = c.profile;
    configuration.whiteLuminance = c.white;
    // Any dither other than off becomes spatial.
    configuration.dither =
        c.dither == VSGX_DITHER_OFF ? StimulusConfiguration::Dither::Off : StimulusConfiguration::Dither::Spatial;
    return configuration;
}

}  // namespace stimulus_test

}  // namespace chromamatch
