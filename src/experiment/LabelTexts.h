#pragma once

#include "experiment/ExperimentState.h"

namespace chromamatch {

// Numbers of the operator screen's labels that the experiment writes.
namespace LabelNumber {
inline constexpr int CursorPosition = 1;
inline constexpr int ChosenU = 4;
inline constexpr int ChosenV = 6;
inline constexpr int SampleCount = 10;
inline constexpr int Means = 12;
inline constexpr int StandardDeviations = 13;
inline constexpr int ChosenX = 16;
inline constexpr int ChosenY = 17;
inline constexpr int Luminance = 19;
inline constexpr int StartPlaneX = 23;
inline constexpr int StartPlaneY = 24;
inline constexpr int WhiteU = 29;
inline constexpr int WhiteV = 30;
inline constexpr int Radius = 31;
inline constexpr int WhiteUMarker = 32;  // then whiteV's and radius's markers
inline constexpr int GamutTest = 35;
inline constexpr int CircleTest = 36;
inline constexpr int MonitorTest = 135;  // beyond the original screen's 134

// The slots stand in four groups of eight; each group has a column of
// captions, one of markers and one of contents, 8 labels apart.
inline constexpr int SlotGroupStride = 24;
inline constexpr int FirstSlotCaption = 37;
inline constexpr int FirstSlotMarker = 45;
inline constexpr int FirstSlotContent = 53;

// Slot n of 1 to 32.
constexpr int SlotCaption(int slot) { return FirstSlotCaption + SlotGroupStride * ((slot - 1) / 8) + (slot - 1) % 8; }
constexpr int SlotMarker(int slot) { return FirstSlotMarker + SlotGroupStride * ((slot - 1) / 8) + (slot - 1) % 8; }
constexpr int SlotContent(int slot) { return FirstSlotContent + SlotGroupStride * ((slot - 1) / 8) + (slot - 1) % 8; }
}  // namespace LabelNumber

static_assert(LabelNumber::SlotMarker(PresetCount) == 124);
static_assert(LabelNumber::SlotContent(PresetCount) == 132);

// Marker texts: the capital letters X (selected) and O.
inline constexpr const char* SelectedMarker = "X";
inline constexpr const char* UnselectedMarker = "O";

}  // namespace chromamatch
