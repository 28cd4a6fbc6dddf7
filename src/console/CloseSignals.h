#pragma once

#include <QObject>

class QSocketNotifier;

namespace chromamatch {

class ConsoleWindow;

// The signals that ask a program to end (SIGTERM from a shutdown or a kill,
// SIGINT from Ctrl+C, SIGHUP when its terminal or SSH connection goes,
// SIGQUIT from Ctrl+\) end it through the window's EndPromptly: "data.txt"
// is written first, and nobody has to press OK for it; a SIGHUP ignored at
// start-up (nohup) stays ignored. SIGPIPE, SIGUSR1,
// SIGUSR2 and SIGXFSZ, whose default would end the program on the spot, are
// ignored: a write that meets them fails with its error instead.
//
// The signal handler only notes the request and writes one byte to a pipe;
// the rest runs on the user-interface thread, as soon as the action in
// progress has returned. From the request on, input waiting in the queue is
// dropped rather than handled. One instance per process.
class CloseSignals : public QObject {
public:
    explicit CloseSignals(ConsoleWindow& window);
    ~CloseSignals() override;
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void End();

    ConsoleWindow& window_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace chromamatch
