#include "experiment/ExperimentState.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace chromamatch {

namespace {

// The slot's place in the array, for a slot number 1 to 32.
std::size_t SlotIndex(int number)
{
    if (number < 1 || number > PresetCount)
        throw std::out_of_range("preset slot " + std::to_string(number) + " (slots are 1 to 32)");
    return static_cast<std::size_t>(number - 1);
}

}  // namespace

ExperimentState::ExperimentState() : white{0.24, 0.46, 0.01} { presets_.fill({0.01, 0.01, 0.01}); }

void ExperimentState::ShowPointer(int planeX, int planeY, UvChromaticity uv, XyChromaticity xy, StimulusDevice& device)
{
    const PointerReading previous = pointer_;
    pointer_ = PointerReading{planeX, planeY, uv.u, uv.v, {xy.x, xy.y, StimulusLuminance}, false};
    try {
        pointer_.inMonitor = device.ShowStimulusColour(pointer_.colour);
    } catch (...) {
        pointer_ = previous;
        throw;
    }
}

void ExperimentState::SetSelectedParameter(WhiteParameter parameter)
{
    if (std::find(std::begin(WhiteParameters), std::end(WhiteParameters), parameter) == std::end(WhiteParameters))
        throw std::out_of_range("white parameter " + std::to_string(static_cast<int>(parameter)));
    selectedParameter_ = parameter;
}

void ExperimentState::SetCurrentPreset(int number)
{
    SlotIndex(number);
    currentPreset_ = number;
}

PresetSlot& ExperimentState::Preset(int number) { return presets_[SlotIndex(number)]; }

const PresetSlot& ExperimentState::Preset(int number) const { return presets_[SlotIndex(number)]; }

}  // namespace chromamatch
