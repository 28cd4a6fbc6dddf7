#pragma once

#include "system/EndingSignals.h"

#include <QObject>

class QSocketNotifier;

namespace chromamatch {

class ConsoleWindow;

// The ending signals (see EndingSignals) end the program through the
// window's EndPromptly: "data.txt" is written first, and nobody has to press
// OK for it. The rest of the ending runs on the user-interface thread, as
// soon as the action in progress has returned. From the request on, input
// waiting in the queue is dropped rather than handled. One instance per
// process.
class CloseSignals : public QObject {
public:
    explicit CloseSignals(ConsoleWindow& window);
    ~CloseSignals() override;
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // An ending signal has come: the run ends by it rather than by a close.
    bool Received() const { return signals_.Requested(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void End();

    EndingSignals signals_;
    ConsoleWindow& window_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace chromamatch
