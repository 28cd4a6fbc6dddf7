#pragma once

#include "experiment/LabelSink.h"

namespace chromamatch {

class ConsoleWindow;

// The experiment's label texts, set on the window's labels.
class WindowLabelSink : public LabelSink {
public:
    explicit WindowLabelSink(ConsoleWindow& window) : window_(window) {}
    void SetLabelText(int label, const std::string& text) override;

private:
    ConsoleWindow& window_;
};

}  // namespace chromamatch
