#include "experiment/ExperimentState.h"

namespace chromamatch {

void InitExperimentState(ExperimentState& state)
{
    state = ExperimentState{};
    state.pointerColour.luminance = StimulusLuminance;
    state.white = {0.24, 0.46, 0.01};
    state.selectedParameter = WhiteParameter::WhiteU;
    state.currentPreset = 1;
    state.presets.fill({0.01, 0.01, 0.01});
}

}  // namespace chromamatch
