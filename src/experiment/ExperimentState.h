#pragma once

#include "record/ColourTriple.h"
#include "record/PresetSlots.h"
#include "record/ReferenceWhite.h"
#include "record/Sample.h"

namespace chromamatch {

// The one record of a running experiment. Every event handler reads and
// changes it directly; nothing of it outlives the process except the reports.
struct ExperimentState {
    double pointerU;
    double pointerV;
    ColourTriple pointerColour;
    int pointerInMonitor;  // 1: the stimulus monitor shows pointerColour exactly, 0: clipped
    int planeX;
    int planeY;
    int startPlaneX;
    int startPlaneY;
    double startU;
    double startV;
    ReferenceWhite white;
    int selectedParameter;  // 0 whiteU, 1 whiteV, 2 radius
    int currentPreset;  // 1 to 32

    // Slots numbered 1 to 32.
    PresetSlot& Preset(int number) { return presets[number - 1]; }
    const PresetSlot& Preset(int number) const { return presets[number - 1]; }
    PresetSlots presets;

    SampleTable samples;
    int sampleCount;
    double meanU;
    double meanV;
    double sdU;
    double sdV;
};

void InitExperimentState(ExperimentState& state);

}  // namespace chromamatch
