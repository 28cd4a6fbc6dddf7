#pragma once

#include "record/ColourTriple.h"
#include "record/PresetSlots.h"
#include "record/ReferenceWhite.h"
#include "record/Sample.h"

#include <span>

namespace chromamatch {

// The field of the reference white that + and - change, in the order of its
// markers on the screen (labels 32, 33, 34).
enum class WhiteParameter { WhiteU, WhiteV, Radius };

inline constexpr WhiteParameter WhiteParameters[] = {
    WhiteParameter::WhiteU, WhiteParameter::WhiteV, WhiteParameter::Radius};

// The one record of a running experiment. Every event handler reads and
// changes it directly; nothing of it outlives the process except the reports.
// The means and SDs the screen shows are not kept: they are derived from the
// recorded samples when a click has added one.
struct ExperimentState {
    double pointerU;
    double pointerV;
    ColourTriple pointerColour;
    bool pointerInMonitor;  // the stimulus monitor shows pointerColour exactly, not clipped
    int planeX;
    int planeY;
    int startPlaneX;
    int startPlaneY;
    double startU;
    double startV;
    ReferenceWhite white;
    WhiteParameter selectedParameter;
    int currentPreset;  // 1 to 32

    // Slots numbered 1 to 32.
    PresetSlot& Preset(int number) { return presets[number - 1]; }
    const PresetSlot& Preset(int number) const { return presets[number - 1]; }
    PresetSlots presets;

    SampleTable samples;
    int sampleCount;

    // Samples 1 to sampleCount, in recording order.
    std::span<const Sample> Recorded() const { return samples.Recorded(sampleCount); }
};

// Luminance of every stimulus colour, cd/m2.
inline constexpr double StimulusLuminance = 13.0;

void InitExperimentState(ExperimentState& state);

}  // namespace chromamatch
