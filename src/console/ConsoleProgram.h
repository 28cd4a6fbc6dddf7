#pragma once

#include <string_view>

namespace chromamatch {

class EffectiveSettings;

// The program: the window toolkit, the window with its labels, the adapters
// of the world, start-up, then the event loop until the window closes.
// Returns the process's exit status: 0 after a normal close, non-zero (with a
// message on standard error) when start-up cannot open the stimulus device,
// an argument is left that Qt did not take (see CommandLine.h), or the
// program ended without writing its closing report. The settings were
// resolved before (EffectiveSettings); they configure the stimulus device
// and go into the journal's name and the run's record, with the version.
int RunConsole(int argc, char** argv, const EffectiveSettings& settings, std::string_view version);

}  // namespace chromamatch
