#pragma once

// The program: the window toolkit, the window with its labels, the adapters
// of the world, start-up, then the event loop until the window closes.
// Returns the process's exit status: 0 after a normal close, non-zero (with a
// message on standard error) when start-up cannot open the stimulus device or
// an argument is left that Qt did not take (see CommandLine.h).
int RunConsole(int argc, char** argv);
