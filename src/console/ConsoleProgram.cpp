#include "console/ConsoleProgram.h"

#include "console/CloseSignals.h"
#include "console/CommandLine.h"
#include "console/ConsoleWindow.h"
#include "console/DisplayLossReport.h"
#include "console/DisplaySession.h"
#include "console/ErrorBox.h"
#include "console/FontConfigurationPreload.h"
#include "console/RunRecordAtStart.h"
#include "console/RunningConsole.h"
#include "console/StimulusRecordFacts.h"
#include "console/StimulusSettings.h"
#include "console/StimulusStatusLine.h"
#include "experiment/ClosingReport.h"
#include "experiment/Sampling.h"
#include "filesystem/TemporaryFiles.h"
#include "settings/EffectiveSettings.h"
#include "stimulus/VsgStimulusDevice.h"
#include "system/AlsaToneSink.h"
#include "system/FileJournal.h"
#include "system/LocaleRegionalSource.h"
#include "system/SystemLocalClock.h"
#include "system/SystemUtcClock.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <unistd.h>

namespace chromamatch {

namespace {

// After a closing report that failed: what of the run the journal keeps.
void TellWhatTheJournalKeeps(const FileJournal& journal)
{
    if (journal.UpToDate())
        std::cerr << "chromamatch: every sample of this run is in the journal " << journal.Path()
                  << "; chromamatch-report rebuilds the report from it.\n";
    else if (!journal.Path().empty())
        std::cerr << "chromamatch: the journal " << journal.Path()
                  << " could not be written either: the samples since its last whole row are lost.\n";
}

// "observer-AB-session-S3": the labels given, for the journal's file name.
std::string NameLabels(const EffectiveSettings& settings)
{
    std::string labels;
    for (const Setting label : {Setting::Observer, Setting::Session})
        if (const EffectiveSetting& given = settings.Get(label); !given.value.empty())
            labels += (labels.empty() ? "" : "-") + std::string(given.key->key) + "-" + given.value;
    return labels;
}

}  // namespace

int RunConsole(int argc, char** argv, const EffectiveSettings& settings, std::string_view version)
{
    FontConfigurationPreload fonts;
    PreferXwaylandInWaylandSession(argc, argv);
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
    // The library's one warning (the video card's table at start-up) goes
    // to standard error in its own name, as it is the library's finding.
    VsgStimulusDevice stimulus(
        StimulusConfigurationOf(settings), [](const std::string& line) { std::cerr << "vsgv8: " << line << '\n'; });
    SystemUtcClock utcClock;
    SystemLocalClock localClock;
    LocaleRegionalSource regional;
    // A journal that fails is told in the error box once the current event
    // (or start-up) is over, so it costs that event nothing.
    const auto tell = [&errors](const std::string& message) {
        std::cerr << "chromamatch: " << message << ".\n";
        QMetaObject::invokeMethod(
            qApp, [&errors, message] { errors.ShowError(ErrorBoxText(message), {}); }, Qt::QueuedConnection);
    };
    const UtcTime runStart = FileJournal::SystemNow();
    FileJournal journal(
        JournalFolder(settings.JournalDir()), runStart, ::getpid(), tell, FileJournal::SystemNow, NameLabels(settings));
    fonts.Wait();
    RunningConsole console({errors, tones, stimulus, utcClock, localClock, regional, journal});
    ConsoleWindow& window = console.Window();
    // Placed before start-up, so the first pointer placement already maps
    // window pixels to the screen the window will cover.
    window.CoverPrimaryScreen();

    try {
        if (!console.Open()) {
            std::cerr << "chromamatch: the stimulus device cannot be opened: " << stimulus.LastError()
                      << ".\nchromamatch: the program ends without showing its window; nothing was recorded.\n";
            return EXIT_FAILURE;
        }
    } catch (const std::exception& error) {
        std::cerr << "chromamatch: start-up failed: " << error.what() << '\n';
        return EXIT_FAILURE;
    }

    CloseSignals closeSignals(window);
    // Qt ends the process with exit(1) when the display connection breaks.
    DisplayLossReport displayLoss(
        [&console] { console.WriteClosingReport(); }, [&journal] { TellWhatTheJournalKeeps(journal); });

    window.showFullScreen();
    window.activateWindow();
    window.setFocus();
    // The window is on its way to the screen, but it is painted and gets
    // input only once the event loop runs. What follows is done by then, and
    // no longer holds back the window: the first start point's labels and
    // the display set-up line are in the first paint, the pointer stands on
    // the start point before the first move is handled, and the journal and
    // the run's record are on the disk before the first click can take a
    // sample.
    try {
        console.PlaceFirstStartPoint();
    } catch (const std::exception& error) {
        std::cerr << "chromamatch: start-up failed: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
    journal.Open();
    const StimulusFacts granted = stimulus.Facts();
    const ProfileFacts profile = RecordedProfile(granted.profile, StimulusConfigurationOf(settings).profilePath);
    const StimulusOutputFacts output = RecordedOutput(granted.output);
    const VideoLookupTableFacts videoTable = RecordedVideoTable(granted);
    StimulusStatus stimulusStatus = DescribeStimulus(output, profile, videoTable, settings);
    if (const QString session = DescribeSession(DetectDisplaySession()); !session.isEmpty())
        stimulusStatus.text += QStringLiteral(" · ") + session;
    AddStimulusStatusLine(window, stimulusStatus);
    if (output.kind == "preview")
        std::cerr << "chromamatch: there is no second screen, so the stimulus is shown in the small preview on the "
                     "control screen, not on a stimulus monitor.\n";
    if (journal.UpToDate())
        if (const std::string failed = WriteRunRecordAtStart(
                journal.Path(), runStart, version, settings, granted.libraryVersion, profile, output, videoTable);
            !failed.empty())
            tell(failed);
    // A closing report that cannot be written points the operator to it.
    window.SetJournalPath(journal.Path());
    // What an earlier run killed while replacing a report left behind.
    for (const char* report : {RunningReportFile, ClosingReportFile})
        RemoveStaleTemporaryFiles(".", report);
    const int status = QApplication::exec();
    // Ended by a signal or a second close request although the closing
    // report failed: said where no window is waited for.
    if (!window.UnsavedReport().empty()) {
        std::cerr << "chromamatch: " << window.UnsavedReport() << '\n';
        TellWhatTheJournalKeeps(journal);
        return EXIT_FAILURE;
    }
    return status;
}

}  // namespace chromamatch
