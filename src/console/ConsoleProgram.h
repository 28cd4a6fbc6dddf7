#pragma once

#include "console/RunRecordOfRun.h"
#include "settings/EffectiveSettings.h"
#include "system/LastLabels.h"

#include <functional>
#include <string_view>

namespace chromamatch {

// Whether the run's labels are asked for in a dialog at start-up (--ask, or
// a launch from the desktop's menu without an observer), and how the
// settings take the labels given there.
struct LabelQuestion {
    bool ask = false;
    // The settings resolved again with the dialog's labels over the others.
    std::function<EffectiveSettings(const RunLabels& given)> relabel;
};

// The program: the window toolkit, the window with its labels, the adapters
// of the world, start-up, then the event loop until the window closes.
// Returns the process's exit status: 0 after a normal close, non-zero (with a
// message on standard error) when start-up cannot open the stimulus device,
// an argument is left that Qt did not take (see CommandLine.h), or the
// program ended without writing its closing report. The settings were
// resolved before (EffectiveSettings); they configure the stimulus device
// and go into the journal's name and the run's record, with the build.
// When the labels are asked for and the operator quits the dialog, the
// program ends with status 0 before it writes anything.
int RunConsole(int argc, char** argv, const EffectiveSettings& resolved, const ProgramBuild& build,
    const LabelQuestion& labels = {});

}  // namespace chromamatch
