#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

// A click: records the chosen chromaticity as one sample. Throws
// ExperimentError when the table is full or no start point exists, and
// IoError when "asvdata.txt" cannot be written (the sample stays recorded).
void RecordSample(ExperimentState& state, const World& world);
