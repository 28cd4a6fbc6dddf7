#include "console/StimulusSettings.h"

#include "settings/EffectiveSettings.h"

namespace chromamatch {

StimulusConfiguration StimulusConfigurationOf(const EffectiveSettings& settings)
{
    StimulusConfiguration configuration;
    switch (settings.StimulusOutput()) {
    case StimulusOutput::Window:
        configuration.output = StimulusConfiguration::Output::Window;
        break;
    case StimulusOutput::Headless:
        configuration.output = StimulusConfiguration::Output::Headless;
        break;
    case StimulusOutput::None:
        configuration.output = StimulusConfiguration::Output::None;
        break;
    }
    configuration.screen = settings.StimulusScreen();
    configuration.profilePath = settings.StimulusProfile();
    configuration.whiteLuminance = settings.StimulusWhite();
    configuration.dither = settings.StimulusDither() == Dither::Off ? StimulusConfiguration::Dither::Off
                                                                    : StimulusConfiguration::Dither::Spatial;
    return configuration;
}

}  // namespace chromamatch
