#pragma once

#include <string>

namespace chromamatch {

// Whether nobody reads the program's standard error: no terminal on standard
// input, as when the desktop's menu starts it.
bool StartedWithoutTerminal();

// Whether the toolkit's platform shows windows to someone: not offscreen or
// minimal, where a box would wait for an answer that never comes.
bool PlatformShowsWindows();

// A refusal at start-up, already said on standard error, shown in a box on
// the operator screen as well when nobody reads standard error: the box
// waits for OK. The text is the refusal's, the detail what became of the
// run. A QApplication must exist.
void ShowStartUpRefusal(const std::string& text, const std::string& detail);

// The same before the toolkit has started (a bad settings file): where a box
// is to be shown and a display is named in the environment, a toolkit is
// made for it alone.
void ShowStartUpRefusalBeforeToolkit(int argc, char** argv, const std::string& text, const std::string& detail);

}  // namespace chromamatch
