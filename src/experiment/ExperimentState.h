#pragma once

#include "chromaticity/Plane.h"
#include "chromaticity/StartPoint.h"
#include "experiment/StartPlacementCheck.h"
#include "experiment/StimulusDevice.h"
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

// What the latest pointer move picked, all of one move: the plane pixel, its
// (u', v'), the colour sent to the stimulus monitor and whether the monitor
// showed it exactly.
struct PointerReading {
    int planeX = 0;
    int planeY = 0;
    double u = 0;
    double v = 0;
    // CIE 1931 (x, y) of (u, v) after the 0.0001 floor, at the stimulus luminance.
    ColourTriple colour{0, 0, StimulusLuminance};
    bool inMonitor = false;  // shown exactly, not clipped to the monitor's gamut
};

// The one record of a running experiment, made with the values of start-up.
// The means and SDs the screen shows are not kept: they are derived from the
// recorded samples when a click has added one. Nothing of it outlives the
// process except the reports and the journal.
class ExperimentState {
public:
    ExperimentState();

    const PointerReading& Pointer() const { return pointer_; }
    // Takes a pointer move whole: its plane pixel, its chromaticity and the
    // colour's (x, y). The device is handed the record's own colour, since the
    // library reads the triple at its address, and its answer completes the
    // reading; a device that throws leaves the previous reading in place.
    void ShowPointer(int planeX, int planeY, UvChromaticity uv, XyChromaticity xy, StimulusDevice& device);

    // Where the current trial began: (0, 0) until start-up draws the first.
    const StartPoint& Start() const { return start_; }
    void SetStart(const StartPoint& start) { start_ = start; }

    // Unbounded in every field: R may reach zero or go negative.
    ReferenceWhite white;

    // Whether the pointer really went to the current trial's start point.
    StartPlacementCheck placement;

    WhiteParameter SelectedParameter() const { return selectedParameter_; }
    void SetSelectedParameter(WhiteParameter parameter);

    // 1 to 32; any other slot number is a defect (std::out_of_range), here
    // and in Preset.
    int CurrentPreset() const { return currentPreset_; }
    void SetCurrentPreset(int number);

    PresetSlot& Preset(int number);
    const PresetSlot& Preset(int number) const;
    const PresetSlots& Presets() const { return presets_; }

    const SampleTable& Samples() const { return samples_; }
    // Samples 1 to Samples().Count(), in recording order.
    std::span<const Sample> Recorded() const { return samples_.Recorded(); }
    // The sample's number; a full table refuses as SampleTable::Append does.
    int AppendSample(const Sample& sample) { return samples_.Append(sample); }

private:
    PointerReading pointer_;
    StartPoint start_{};
    WhiteParameter selectedParameter_ = WhiteParameter::WhiteU;
    int currentPreset_ = 1;
    PresetSlots presets_;
    SampleTable samples_;
};

}  // namespace chromamatch
