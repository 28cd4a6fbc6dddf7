#pragma once

#include "console/ConsoleWindow.h"
#include "console/CursorPointerPlacer.h"
#include "console/ExperimentEvents.h"
#include "console/RegionalPerEvent.h"
#include "console/WindowLabelSink.h"
#include "experiment/ExperimentState.h"
#include "experiment/World.h"
#include "system/FileReportSink.h"

#include <memory>

namespace chromamatch {

class ErrorPresenter;

// What a console runs on besides its window: the program's adapters to the
// operating system, or the fakes of a test or benchmark. Each must outlive
// the console.
struct ConsoleAdapters {
    ErrorPresenter& errors;
    ToneSink& tones;
    StimulusDevice& stimulus;
    UtcClock& utcClock;
    LocalClock& localClock;
    RegionalSource& regional;
    SampleJournal& journal;
};

// One running console, the one place where the program is wired: the window,
// the experiment record, the adapters bound to them (labels, pointer, report
// files, the regional settings of the current event) and the window's event
// handler. Members are built in that order and destroyed in reverse, and the
// window lets go of its event handler before anything is destroyed.
class RunningConsole {
public:
    explicit RunningConsole(const ConsoleAdapters& adapters);
    ~RunningConsole();
    RunningConsole(const RunningConsole&) = delete;
    RunningConsole& operator=(const RunningConsole&) = delete;

    // Start-up, after which the window's input reaches the experiment. False
    // when the stimulus device cannot be opened; the window then passes no
    // input on. Throws what start-up throws.
    bool Start();
    // Start in its two parts, for the program, which shows its window
    // between them: Open is Start without the first start point, which
    // PlaceFirstStartPoint then draws and puts the pointer on.
    bool Open();
    void PlaceFirstStartPoint();

    // The closing report of the record as it stands, outside any event of the
    // window. Throws what writing it throws.
    void WriteClosingReport() { experiment_.BeforeClose(); }

    ConsoleWindow& Window() { return window_; }
    ExperimentState& State() { return *state_; }

private:
    ConsoleWindow window_;
    // The record is large (the sample table), so it lives on the heap.
    std::unique_ptr<ExperimentState> state_;
    RegionalPerEvent regional_;
    WindowLabelSink labels_;
    CursorPointerPlacer pointer_;
    FileReportSink reports_;
    World world_;
    ExperimentEvents experiment_;
    TakeRegionalFirst events_;
};

}  // namespace chromamatch
