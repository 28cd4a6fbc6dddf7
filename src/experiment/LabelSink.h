#pragma once

#include <string>

namespace chromamatch {

// Sets the text of label n of the operator screen: 1 to 134, the original
// screen's, and 135, the stimulus monitor's readout (LabelNumber::MonitorTest).
// Texts are UTF-8.
class LabelSink {
public:
    virtual ~LabelSink() = default;
    virtual void SetLabelText(int label, const std::string& text) = 0;
};

}  // namespace chromamatch
