#include "console/WindowLabelSink.h"

#include "console/ConsoleWindow.h"
#include "console/OperatorLabel.h"

namespace chromamatch {

void WindowLabelSink::SetLabelText(int label, const std::string& text)
{
    window_.Label(label).SetText(QString::fromStdString(text));
}

}  // namespace chromamatch
