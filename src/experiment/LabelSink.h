#pragma once

#include <string>

namespace chromamatch {

// Sets the text of label n (1 to 134) of the operator screen. Texts are UTF-8.
class LabelSink {
public:
    virtual ~LabelSink() = default;
    virtual void SetLabelText(int label, const std::string& text) = 0;
};

}  // namespace chromamatch
