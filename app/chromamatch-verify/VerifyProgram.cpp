#include "VerifyProgram.h"

#include "VsgVerifyDisplay.h"
#include "console/StimulusRecordFacts.h"
#include "console/StimulusSettings.h"
#include "console/StimulusStatusLine.h"
#include "experiment/ExperimentState.h"
#include "filesystem/ReplaceFile.h"
#include "record/ColourTriple.h"
#include "runrecord/ProfileFacts.h"
#include "runrecord/RunRecord.h"
#include "runrecord/StimulusOutputFacts.h"
#include "runrecord/VideoLookupTableFacts.h"
#include "verify/ColourSet.h"
#include "verify/InstrumentError.h"
#include "verify/SpotreadSession.h"
#include "verify/VerifyFigure.h"
#include "verify/VerifyOutputs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSysInfo>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace chromamatch {

namespace {

class SpotreadInstrument : public Instrument {
public:
    explicit SpotreadInstrument(SpotreadSession& session) : session_(session) {}
    Xyz Read() override { return session_.Read(); }

private:
    SpotreadSession& session_;
};

std::string UtcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
        utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

std::string Sha256Of(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

// spotread's calibration instructions go to the operator, who does what they
// say and answers: in a box on the operator's screen where there is one (a
// menu launch has no terminal to read), else at the terminal (Enter, or q to
// give up). Said on standard error either way, for the transcript's reader.
bool AskOperator(const std::string& instructions)
{
    std::cerr << "\nchromamatch-verify: the instrument asks for a calibration:\n" << instructions << '\n';
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("chromamatch-verify"),
            QStringLiteral("The instrument asks for a calibration."), QMessageBox::Ok | QMessageBox::Cancel);
        box.setInformativeText(QString::fromStdString(instructions) +
            QStringLiteral("\n\nDo what it says, then press OK. Cancel ends the verification."));
        box.setDefaultButton(QMessageBox::Ok);
        const bool done = box.exec() == QMessageBox::Ok;
        std::cerr << "chromamatch-verify: " << (done ? "calibrated, the operator says" : "the operator gave up")
                  << ".\n";
        return done;
    }
    std::cerr << "chromamatch-verify: do it, then press Enter (q and Enter to give up): " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer))
        return false;
    return answer != "q" && answer != "Q";
}

// A whole output replaced at once: a run killed part-way leaves the file of
// an earlier run in that folder or none, never half of one. A failure is
// said with its cause.
bool WriteWhole(const std::filesystem::path& path, const std::string& text)
{
    if (const int error = ReplaceFile(path.string(), text); error != 0) {
        std::cerr << "chromamatch-verify: cannot write " << path << ": " << std::strerror(error) << "\n";
        return false;
    }
    return true;
}

}  // namespace

int RunVerify(const VerifyOptions& options, const EffectiveSettings& settings, std::string_view version)
{
    namespace fs = std::filesystem;
    const fs::path folder(options.output);
    std::error_code made;
    fs::create_directories(folder, made);
    if (!fs::is_directory(folder)) {
        std::cerr << "chromamatch-verify: cannot make the output folder " << folder << ": " << made.message() << "\n";
        return VerifyExitOutput;
    }
    if (!options.correction.empty() && !fs::is_regular_file(options.correction)) {
        std::cerr << "chromamatch-verify: the correction file " << options.correction << " cannot be read\n";
        return VerifyExitUsage;
    }

    // The library's one warning (the video card's table at start-up) goes
    // to standard error in its own name, as chromamatch does.
    const StimulusConfiguration configuration = StimulusConfigurationOf(settings);
    VsgVerifyDisplay display(configuration, [](const std::string& line) { std::cerr << "vsgv8: " << line << '\n'; });
    if (display.Disc().Open() < 0) {
        std::cerr << "chromamatch-verify: the stimulus display cannot be opened: " << display.Disc().LastError()
                  << ".\nchromamatch-verify: nothing was measured.\n";
        return VerifyExitInstrument;
    }
    // The display set-up as chromamatch states it on its operator screen, in
    // the words of the run's record.
    const StimulusFacts granted = display.Disc().Facts();
    const ProfileFacts profile = RecordedProfile(granted.profile, configuration.profilePath);
    const StimulusOutputFacts output = RecordedOutput(granted.output);
    const VideoLookupTableFacts videoTable = RecordedVideoTable(granted);
    std::cerr << "chromamatch-verify: " << DescribeStimulus(output, profile, videoTable, settings).text.toStdString()
              << "\n";

    std::vector<TestColour> colours;
    std::size_t whiteIndex = 0;
    const ExperimentState initial;
    const UvY referenceWhite{initial.white.whiteU, initial.white.whiteV, StimulusLuminance};
    if (options.colours.empty()) {
        try {
            colours = StandardColourSet(display, referenceWhite);
        } catch (const std::runtime_error& unjudgeable) {
            std::cerr << "chromamatch-verify: " << unjudgeable.what() << "\n";
            return VerifyExitInstrument;
        }
    } else {
        std::ifstream csv(options.colours);
        if (!csv) {
            std::cerr << "chromamatch-verify: the colour set " << options.colours << " cannot be read\n";
            return VerifyExitUsage;
        }
        try {
            colours = ReadColourSet(csv, StimulusLuminance, display, referenceWhite);
        } catch (const std::invalid_argument& bad) {
            std::cerr << "chromamatch-verify: the colour set " << options.colours << ", " << bad.what() << "\n";
            return VerifyExitUsage;
        }
        // The white of the warm-up, the repeatability and the drift checks
        // is always the reference white, measured like the lab's colours.
        TestColour white{"white", ColourKind::ReferenceWhite, XyYOfUvY(referenceWhite), referenceWhite, {}};
        white.shown = display.Convert(white.request);
        colours.insert(colours.begin(), white);
    }

    InstrumentProvenance provenance;
    provenance.command.push_back(options.spotread);
    for (const std::string& a : SpotreadArguments(options))
        provenance.command.push_back(a);
    provenance.correctionFile = options.correction;
    if (!options.correction.empty())
        provenance.correctionSha256 = Sha256Of(options.correction);

    const SpotreadTimeouts timeouts{std::chrono::milliseconds(static_cast<long long>(options.startTimeout * 1000)),
        std::chrono::milliseconds(static_cast<long long>(options.readingTimeout * 1000)), std::chrono::seconds(5)};
    {
        SpotreadSession usage(
            {options.spotread, {"-?"}}, {timeouts.start, timeouts.reading, std::chrono::seconds(1)}, nullptr);
        provenance.spotreadVersion = usage.Version();
    }

    std::ofstream readingsFile(folder / "readings.csv", std::ios::binary | std::ios::trunc);
    readingsFile << ReadingsHeader << "\n" << std::flush;
    if (!readingsFile) {
        std::cerr << "chromamatch-verify: cannot write " << (folder / "readings.csv") << "\n";
        return VerifyExitOutput;
    }

    SpotreadSession session({options.spotread, SpotreadArguments(options)}, timeouts, AskOperator, options.retries);
    std::vector<Reading> readings;
    std::string instrumentFailure;
    const auto start = std::chrono::steady_clock::now();
    const RunClocks clocks{
        [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }, UtcNow};
    const bool terminal = ::isatty(STDERR_FILENO);
    const ProgressReport progress = [terminal](int reading, int total, double secondsLeft) {
        char line[96];
        std::snprintf(
            line, sizeof line, "chromamatch-verify: reading %d of %d, about %.0f s left", reading, total, secondsLeft);
        std::cerr << line << (terminal ? "\r" : "\n") << std::flush;
    };
    try {
        session.Start();
        SpotreadInstrument instrument(session);
        readings = RunVerification(display, instrument, colours, whiteIndex, options.plan, clocks, progress,
            [&](const Reading& r) { readingsFile << ReadingRow(colours, r) << "\n"
                                                 << std::flush; });
    } catch (const InstrumentError& error) {
        instrumentFailure = error.what();
    }
    session.End();
    provenance.facts = session.Facts();
    provenance.retries = session.Retries();
    if (terminal)
        std::cerr << "\n";

    bool written = WriteWhole(folder / "spotread-transcript.txt", session.Transcript());
    if (!instrumentFailure.empty()) {
        std::cerr << "chromamatch-verify: " << instrumentFailure << "\n"
                  << "chromamatch-verify: no verdict; the readings taken are in " << (folder / "readings.csv")
                  << " and spotread's transcript in " << (folder / "spotread-transcript.txt") << "\n";
        return VerifyExitInstrument;
    }

    const Judgement judgement = Judge(colours, readings, options.tolerances);
    std::ostringstream summary;
    WriteSummaryCsv(summary, colours, judgement);
    written = WriteWhole(folder / "summary.csv", summary.str()) && written;

    RunRecord record;
    record.programVersion = std::string(version);
    record.stimulusLibraryVersion = granted.libraryVersion;
    record.hostName = QSysInfo::machineHostName().toStdString();
    record.start = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    record.settings = &settings;
    record.profile = profile;
    record.videoLookupTable = videoTable;
    record.output = output;
    record.stimulusLuminance = StimulusLuminance;
    record.journal = "readings.csv";
    VerificationFacts facts{provenance, options.tolerances, options.plan.settleSeconds, options.plan.repeats,
        options.plan.blocks, options.plan.whiteEvery, options.plan.seed,
        options.colours.empty() ? std::string("standard") : options.colours};
    written = WriteWhole(folder / "verification.json",
                  VerificationJson(RunRecordJson(record), facts, judgement).toStdString()) &&
        written;
    written = WriteVerifyFigure(QString::fromStdString((folder / "verification.png").string()), colours, readings,
                  judgement, options.tolerances) &&
        written;

    std::cout << VerdictText(judgement, options.tolerances) << std::flush;
    if (!written || !readingsFile) {
        std::cerr << "chromamatch-verify: some outputs in " << folder << " could not be written\n";
        return VerifyExitOutput;
    }
    switch (judgement.outcome) {
    case Outcome::Verified:
        return VerifyExitVerified;
    case Outcome::Failed:
        return VerifyExitFailed;
    case Outcome::Inconclusive:
        break;
    }
    return VerifyExitInconclusive;
}

}  // namespace chromamatch
