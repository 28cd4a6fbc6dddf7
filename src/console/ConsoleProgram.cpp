#include "console/ConsoleProgram.h"

#include "console/CloseSignals.h"
#include "console/CommandLine.h"
#include "console/ConsoleWindow.h"
#include "console/DisplayLossReport.h"
#include "console/DisplaySession.h"
#include "console/ErrorBox.h"
#include "console/FontConfigurationPreload.h"
#include "console/LabelsDialog.h"
#include "console/OneCopy.h"
#include "console/OperatorLanguage.h"
#include "console/RunRecordOfRun.h"
#include "console/RunningConsole.h"
#include "console/StartUpRefusal.h"
#include "console/StimulusRecordFacts.h"
#include "console/StimulusSettings.h"
#include "console/StimulusStatusLine.h"
#include "console/WindowPlacementCheck.h"
#include "experiment/ClosingReport.h"
#include "experiment/Sampling.h"
#include "filesystem/TemporaryFiles.h"
#include "settings/EffectiveSettings.h"
#include "settings/SettingsListing.h"
#include "stimulus/VsgStimulusDevice.h"
#include "system/AlsaToneSink.h"
#include "system/FileJournal.h"
#include "system/LastLabels.h"
#include "system/LocaleRegionalSource.h"
#include "system/SystemLocalClock.h"
#include "system/SystemUtcClock.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>

namespace chromamatch {

namespace {

const char* const NothingWritten = "the program ends before it starts; nothing was written";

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

// The value of the toolkit's -display option, read before the toolkit takes
// it out of argv; empty where not given.
std::string DisplayOption(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "-display" || std::string_view(argv[i]) == "--display")
            return argv[i + 1];
    return {};
}

// The X display the toolkit connects to: its -display option, else $DISPLAY.
// Other platforms share no screen between copies (offscreen), or are not
// told apart here: "" for them.
std::string ToolkitDisplay(const std::string& displayOption)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    if (!displayOption.empty())
        return displayOption;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

// The name of the screen the stimulus will take, by the stimulus_screen rule:
// a number in Qt's list, a name, or the first screen that is not the primary
// one (the primary itself for the preview when there is no other).
std::string StimulusScreenName(const std::string& setting)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (setting.empty()) {
        for (QScreen* screen : screens)
            if (screen != QGuiApplication::primaryScreen())
                return screen->name().toStdString();
        return QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->name().toStdString()
                                                           : "";
    }
    if (setting.size() < 10 && std::all_of(setting.begin(), setting.end(), [](char c) { return c >= '0' && c <= '9'; }))
        if (const qsizetype index = std::stoi(setting); index < screens.size())
            return screens[index]->name().toStdString();
    return setting;
}

}  // namespace

int RunConsole(
    int argc, char** argv, const EffectiveSettings& resolved, const ProgramBuild& build, const LabelQuestion& labels)
{
    FontConfigurationPreload fonts;
    PreferXwaylandInWaylandSession(argc, argv);
    const std::string displayOption = DisplayOption(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chromamatch"));
    // Qt has taken its options out of argv; what it left (an X11 option on
    // another platform) is refused before any window or tone.
    if (const auto status = RefuseLeftoverArguments({argv + 1, argv + argc}, std::cerr))
        return *status;
    const OperatorLanguage language(resolved.Language());
    if (!language.Loaded())
        std::cerr << "chromamatch: the operator screen's English texts cannot be loaded, so it is shown in "
                     "Hungarian.\n";

    // One copy per stimulus screen and per report folder, checked before
    // anything is written: two copies in one folder replace each other's
    // data.txt.
    std::error_code noFolder;
    const std::string reportFolder = std::filesystem::current_path(noFolder).string();
    const CopyPlaces places{RuntimeFolder(std::getenv("XDG_RUNTIME_DIR")),
        resolved.StimulusOutput() == StimulusOutput::Window ? ToolkitDisplay(displayOption) : std::string(),
        StimulusScreenName(resolved.StimulusScreen()), noFolder ? std::string(".") : reportFolder};
    auto copyLocks = TakeCopyLocks(places);
    if (const auto* refusal = std::get_if<std::string>(&copyLocks)) {
        std::cerr << "chromamatch: " << *refusal << ".\nchromamatch: " << NothingWritten << ".\n";
        ShowStartUpRefusal(*refusal, NothingWritten);
        return EXIT_FAILURE;
    }
    for (const std::string& notTaken : std::get<CopyLocks>(copyLocks).notTaken)
        std::cerr << "chromamatch: " << notTaken << ", so a second copy of the program would not be kept out.\n";

    // The labels, from a dialog where nobody gave them on a command line;
    // the last ones given are offered, unless the settings name others.
    std::optional<EffectiveSettings> relabelled;
    if (labels.ask && PlatformShowsWindows()) {
        const std::string lastLabels = LastLabelsPath();
        RunLabels offered = ReadLastLabels(lastLabels);
        if (!resolved.Observer().empty())
            offered = {resolved.Observer(), resolved.Session()};
        const std::optional<RunLabels> given = AskRunLabels(offered);
        if (!given) {
            std::cerr << "chromamatch: no labels were given, so the program ends before it starts; nothing was "
                         "written.\n";
            return EXIT_SUCCESS;
        }
        if (const int error = SaveLastLabels(lastLabels, *given); error != 0)
            std::cerr << "chromamatch: the labels cannot be kept for the next run in " << lastLabels << ": "
                      << std::strerror(error) << ".\n";
        relabelled = labels.relabel(*given);
    }
    const EffectiveSettings& settings = relabelled ? *relabelled : resolved;

    // The adapters to the operating system, built before and so destroyed
    // after the console that uses them.
    MessageBoxPresenter errors;
    AlsaToneSink tones;
    const StimulusConfiguration stimulusConfiguration = StimulusConfigurationOf(settings);
    // The library's one warning (the video card's table at start-up) goes
    // to standard error in its own name, as it is the library's finding.
    VsgStimulusDevice stimulus(
        stimulusConfiguration, [](const std::string& line) { std::cerr << "vsgv8: " << line << '\n'; });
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
    journal.SetPermissions(settings.JournalPermissions());
    fonts.Wait();
    RunningConsole console({errors, tones, stimulus, utcClock, localClock, regional, journal});
    ConsoleWindow& window = console.Window();
    window.SetLabelsTakePointer(settings.LabelsTakePointer());
    // Placed before start-up, so the first pointer placement already maps
    // window pixels to the screen the window will cover.
    window.CoverPrimaryScreen();

    try {
        if (!console.Open()) {
            const std::string cause = stimulus.LastError();
            std::cerr << "chromamatch: the stimulus device cannot be opened: " << cause
                      << ".\nchromamatch: the program ends without showing its window; nothing was recorded.\n";
            // The value the cause speaks of may have come from a settings
            // file's line or an option: where each stimulus setting came from.
            const std::string given = GivenSettings(settings,
                {Setting::StimulusOutput, Setting::StimulusScreen, Setting::StimulusProfile, Setting::StimulusWhite,
                    Setting::StimulusDither});
            if (!given.empty())
                std::cerr << "chromamatch: the stimulus settings given: " << given << ".\n";
            ShowStartUpRefusal("The stimulus device cannot be opened: " + cause +
                    (given.empty() ? std::string() : ".\nThe stimulus settings given: " + given),
                "The program ends without showing its window; nothing was recorded.");
            return EXIT_FAILURE;
        }
    } catch (const std::exception& error) {
        std::cerr << "chromamatch: start-up failed: " << error.what() << '\n';
        return EXIT_FAILURE;
    }

    CloseSignals closeSignals(window);
    // The record is written once the window is on its way; its end, however
    // the run ends, needs it from here on.
    std::optional<RunRecordOfRun> record;
    const auto recordEnd = [&record, &console](RunEnding how) {
        if (!record)
            return;
        const std::string failed =
            record->WriteAtEnd({FileJournal::SystemNow(), console.State().Samples().Count(), how});
        if (!failed.empty())
            std::cerr << "chromamatch: " << failed << ".\n";
    };
    // Qt ends the process with exit(1) when the display connection breaks.
    DisplayLossReport displayLoss(
        [&console, &recordEnd] {
            recordEnd(RunEnding::DisplayLost);
            console.WriteClosingReport();
        },
        [&journal] { TellWhatTheJournalKeeps(journal); });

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
    const ProfileFacts profile = RecordedProfile(granted.profile, stimulusConfiguration.profilePath);
    const StimulusOutputFacts output = RecordedOutput(granted.output);
    const VideoLookupTableFacts videoTable = RecordedVideoTable(granted);
    StimulusStatus stimulusStatus = DescribeStimulus(output, profile, videoTable, settings);
    if (const QString session = DescribeSession(DetectDisplaySession()); !session.isEmpty())
        stimulusStatus.text += QStringLiteral(" · ") + session;
    stimulusStatus.text += QStringLiteral("\n") + DescribeRun(settings, journal.UpToDate() ? journal.Path() : "");
    AddStimulusStatusLine(window, stimulusStatus);
    if (output.kind == "preview")
        std::cerr << "chromamatch: there is no second screen, so the stimulus is shown in the small preview on the "
                     "control screen, not on a stimulus monitor.\n";
    // Beside the journal; where none could be made, in the report folder,
    // so that the set-up of the samples in the reports is still kept.
    record.emplace(RecordAtStart(build, runStart, journal.UpToDate() ? journal.Path() : std::string(), settings,
                       granted.libraryVersion, profile, output, videoTable),
        journal.UpToDate()
            ? RunRecordPath(journal.Path())
            : RunRecordPathWithoutJournal(noFolder ? std::string(".") : reportFolder, runStart, ::getpid()),
        settings.JournalPermissions());
    if (const std::string failed = record->WriteAtStart(); !failed.empty())
        tell(failed);
    // Where the windows went once mapped: a compositor may put both on the
    // output that has the focus. Told once, on the screen and here, and kept
    // in the record.
    WindowPlacementCheck placementCheck(window,
        {[&stimulus] { return stimulus.WindowPlacement(); }, [&stimulus] { stimulus.PlaceWindowAgain(); },
            granted.output.screenName, output.kind == "preview"},
        [&record, &window](const PlacementVerdict& verdict, int stimulusMoves) {
            if (const std::string failed = record->WritePlacement(RecordedPlacement(verdict, stimulusMoves));
                !failed.empty())
                std::cerr << "chromamatch: " << failed << ".\n";
            if (const QString message = PlacementMessage(verdict); !message.isEmpty()) {
                std::cerr << "chromamatch: " << message.toStdString() << '\n';
                AddSetUpWarning(window, QStringLiteral("WindowPlacementWarning"), message);
            }
        });
    placementCheck.Start();
    // A closing report that cannot be written points the operator to it.
    window.SetJournalPath(journal.Path());
    // What an earlier run killed while replacing a report left behind.
    for (const char* report : {RunningReportFile, ClosingReportFile})
        RemoveStaleTemporaryFiles(".", report);
    const int status = QApplication::exec();
    recordEnd(status == DefectExitStatus ? RunEnding::Defect
            : closeSignals.Received()    ? RunEnding::Signal
                                         : RunEnding::Close);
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
