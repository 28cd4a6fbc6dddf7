#pragma once

#include <vector>

namespace chromamatch {

// One label of the operator screen as designed: its number n (the widget is
// named "Label<n>"), the top-left corner of its box in window pixels, and its
// initial caption in UTF-8. Positions are for a 13-pixel line at 96 dpi.
struct LabelDesign {
    int number;
    int left;
    int top;
    const char* caption;
};

// The original screen's 134, and Label135, the readout of whether the stimulus
// monitor shows the pointer's colour exactly.
inline constexpr int LabelCount = 135;
// Height of every label's box: one line of the window's font.
inline constexpr int LabelLineHeight = 13;

// All labels, in the order of their numbers.
const std::vector<LabelDesign>& OperatorScreenLayout();

}  // namespace chromamatch
