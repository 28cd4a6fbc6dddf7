#include "console/ConsoleProgram.h"

#include "console/AlsaToneSink.h"
#include "console/CloseSignals.h"
#include "console/CommandLine.h"
#include "console/ConsoleWindow.h"
#include "console/CursorPointerPlacer.h"
#include "console/ErrorBox.h"
#include "console/ExperimentEvents.h"
#include "console/FileReportSink.h"
#include "console/LocaleRegionalSource.h"
#include "console/SystemLocalClock.h"
#include "console/SystemUtcClock.h"
#include "console/WindowLabelSink.h"
#include "experiment/ExperimentState.h"
#include "experiment/StartUp.h"
#include "stimulus/VsgStimulusDevice.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

int RunConsole(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chromamatch"));
    // Qt has taken its options out of argv; what it left (an X11 option on
    // another platform) is refused before any window or tone.
    if (const auto status = RefuseLeftoverArguments({argv + 1, argv + argc}, std::cerr))
        return *status;

    MessageBoxPresenter errors;
    ConsoleWindow window(errors);
    // Placed before start-up, so the first pointer placement already maps
    // window pixels to the screen the window will cover.
    window.CoverPrimaryScreen();

    // The record is large (the sample table); it lives for the whole run.
    auto state = std::make_unique<ExperimentState>();
    AlsaToneSink tones;
    WindowLabelSink labels(window);
    CursorPointerPlacer pointer(window);
    VsgStimulusDevice stimulus;
    SystemUtcClock utcClock;
    SystemLocalClock localClock;
    LocaleRegionalSource regional;
    FileReportSink reports(*state, localClock, regional);
    const World world{labels, tones, pointer, stimulus, utcClock, regional, reports};

    try {
        if (!FormCreate(*state, world)) {
            // The library has said why on standard error just before.
            std::cerr << "chromamatch: the stimulus device cannot be opened (cause above), so the program ends "
                         "without showing its window; nothing was recorded.\n";
            return EXIT_FAILURE;
        }
    } catch (const std::exception& error) {
        std::cerr << "chromamatch: start-up failed: " << error.what() << '\n';
        return EXIT_FAILURE;
    }

    ExperimentEvents events(*state, world);
    window.AttachEvents(&events);
    CloseSignals closeSignals(window);

    window.showFullScreen();
    window.activateWindow();
    window.setFocus();
    return QApplication::exec();
}
