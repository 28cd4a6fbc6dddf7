#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

// Turns SIGTERM and SIGINT into a close request of the window, taken in the
// event loop like the window manager's: the report to "data.txt" is written
// first and the window stays open, with the error box, when that fails. The
// signal handler only writes one byte to a pipe; the rest runs on the
// user-interface thread between events. One instance per process.
class CloseSignals : public QObject {
public:
    explicit CloseSignals(QWidget& window);
    ~CloseSignals() override;
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

private:
    void Drain();

    QWidget& window_;
    QSocketNotifier* notifier_ = nullptr;
};
