#pragma once

namespace chromamatch {

// The signals that ask a program to end (SIGTERM from a shutdown or a kill,
// SIGINT from Ctrl+C, SIGHUP when its terminal or SSH connection goes,
// SIGQUIT from Ctrl+\) are noted here and nothing else is done in the
// handler: it sets a flag and writes one byte to a pipe, whose read end the
// program watches to end on its own thread. A SIGHUP ignored at start-up
// (nohup) stays ignored. SIGPIPE, SIGUSR1, SIGUSR2 and SIGXFSZ, whose default
// would end the program on the spot, are ignored: a write that meets them
// fails with its error instead.
//
// One instance per process; it puts back the dispositions it found when it
// goes.
class EndingSignals {
public:
    // Throws std::runtime_error when the pipe cannot be made.
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // Readable once an ending signal has come.
    int ReadEnd() const;
    // An ending signal has come.
    bool Requested() const;
    // Empties the pipe, so that it is readable again only at the next signal.
    void Drain();
};

}  // namespace chromamatch
