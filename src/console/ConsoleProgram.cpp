#include "console/ConsoleProgram.h"

#include "console/AlsaToneSink.h"
#include "console/CloseSignals.h"
#include "console/CommandLine.h"
#include "console/ConsoleWindow.h"
#include "console/ErrorBox.h"
#include "console/LocaleRegionalSource.h"
#include "console/RunningConsole.h"
#include "console/SystemLocalClock.h"
#include "console/SystemUtcClock.h"
#include "stimulus/VsgStimulusDevice.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <iostream>

int RunConsole(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chromamatch"));
    // Qt has taken its options out of argv; what it left (an X11 option on
    // another platform) is refused before any window or tone.
    if (const auto status = RefuseLeftoverArguments({argv + 1, argv + argc}, std::cerr))
        return *status;

    // The adapters to the operating system, built before and so destroyed
    // after the console that uses them.
    MessageBoxPresenter errors;
    AlsaToneSink tones;
    VsgStimulusDevice stimulus;
    SystemUtcClock utcClock;
    SystemLocalClock localClock;
    LocaleRegionalSource regional;
    RunningConsole console({errors, tones, stimulus, utcClock, localClock, regional});
    ConsoleWindow& window = console.Window();
    // Placed before start-up, so the first pointer placement already maps
    // window pixels to the screen the window will cover.
    window.CoverPrimaryScreen();

    try {
        if (!console.Start()) {
            // The library has said why on standard error just before.
            std::cerr << "chromamatch: the stimulus device cannot be opened (cause above), so the program ends "
                         "without showing its window; nothing was recorded.\n";
            return EXIT_FAILURE;
        }
    } catch (const std::exception& error) {
        std::cerr << "chromamatch: start-up failed: " << error.what() << '\n';
        return EXIT_FAILURE;
    }

    CloseSignals closeSignals(window);

    window.showFullScreen();
    window.activateWindow();
    window.setFocus();
    return QApplication::exec();
}
