// chromamatch: the operator console of the chromaticity-matching experiment.
#include "ProgramVersion.h"
#include "console/CommandLine.h"
#include "console/ConsoleProgram.h"
#include "console/LabelsDialog.h"
#include "console/StartUpRefusal.h"
#include "console/StimulusSettings.h"
#include "settings/BadSetting.h"
#include "settings/EffectiveSettings.h"
#include "settings/SettingsListing.h"
#include "stimulus/VsgStimulusDevice.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

int main(int argc, char** argv)
{
    using namespace chromamatch;
    // Answered before Qt starts, so --help and --settings need no display.
    ConsoleOptions options;
    if (const auto status =
            AnswerCommandLine({argv + 1, argv + argc}, ProgramVersion, ProgramLicence, std::cout, std::cerr, &options))
        return *status;

    std::vector<OptionSetting> given;
    for (auto [option, setting, value] : {std::tuple{"--observer", Setting::Observer, &options.observer},
             std::tuple{"--session", Setting::Session, &options.session}})
        if (*value)
            given.push_back({option, setting, **value});
    // A bad setting is refused here, before any window, tone or file.
    std::optional<EffectiveSettings> settings;
    try {
        settings = EffectiveSettings::Resolve(SettingsFiles(), std::getenv, given);
    } catch (const BadSetting& refused) {
        std::cerr << "chromamatch: " << refused.what()
                  << ".\nchromamatch: the program ends before it starts; nothing was written.\n";
        ShowStartUpRefusalBeforeToolkit(
            argc, argv, refused.what(), "The program ends before it starts; nothing was written.");
        return ConsoleExitBadSetting;
    }
    if (options.listSettings) {
        ListSettings(*settings, std::cout);
        if (!std::cout.flush())
            return 1;
        // The profile checked as start-up checks it (class, colour space,
        // forward model, inversion), by the stimulus library itself in
        // memory, so that no display is needed.
        StimulusConfiguration check = StimulusConfigurationOf(*settings);
        check.output = StimulusConfiguration::Output::Headless;
        VsgStimulusDevice device(check);
        if (device.OpenStimulusDevice() < 0) {
            const EffectiveSetting& profile = settings->All()[static_cast<std::size_t>(Setting::StimulusProfile)];
            std::cerr << "chromamatch: stimulus_profile (" << profile.Source() << "): " << device.LastError()
                      << ".\nchromamatch: the program would end at start-up with these settings.\n";
            return ConsoleExitBadSetting;
        }
        return 0;
    }
    // Qt sees argv without the console's own options.
    std::vector<char*> toolkit{argv[0]};
    for (int i = 1; i < argc; ++i)
        if (std::find(options.taken.begin(), options.taken.end(), std::size_t(i - 1)) == options.taken.end())
            toolkit.push_back(argv[i]);
    int toolkitCount = static_cast<int>(toolkit.size());
    toolkit.push_back(nullptr);
    // At a launch from the desktop's menu nobody gives an observer on a
    // command line: the labels are asked for, and given as options of the
    // dialog's own, over every other source.
    LabelQuestion labels;
    labels.ask = options.ask || (settings->Observer().empty() && StartedWithoutTerminal());
    labels.relabel = [&given](const RunLabels& asked) {
        std::vector<OptionSetting> withLabels = given;
        withLabels.push_back({LabelsDialogSource, Setting::Observer, asked.observer});
        if (!asked.session.empty())
            withLabels.push_back({LabelsDialogSource, Setting::Session, asked.session});
        return EffectiveSettings::Resolve(SettingsFiles(), std::getenv, withLabels);
    };
    return RunConsole(toolkitCount, toolkit.data(), *settings, {ProgramVersion, ProgramSourceCommit}, labels);
}
