// chromamatch-verify: measures the stimulus display with the lab's instrument
// through spotread and says whether it shows the chromaticities the data claim.
#include "ProgramVersion.h"
#include "settings/BadSetting.h"
#include "settings/EffectiveSettings.h"
#include "verify/VerifyCommandLine.h"
#include "verify/VerifyProgram.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    using namespace chromamatch;
    VerifyOptions options;
    if (const auto status =
            ParseVerifyCommandLine({argv + 1, argv + argc}, ProgramVersion, std::cout, std::cerr, options))
        return *status;
    // The same settings as chromamatch's, refused the same way.
    EffectiveSettings settings;
    try {
        settings = EffectiveSettings::Resolve(SettingsFiles(), std::getenv);
    } catch (const BadSetting& refused) {
        std::cerr << "chromamatch-verify: " << refused.what() << ".\n";
        return VerifyExitUsage;
    }
    // The stimulus library reads its settings from the environment; set
    // while the process has one thread.
    settings.Export();
    int toolkitCount = 1;
    QGuiApplication application(toolkitCount, argv);
    return RunVerify(options, settings, ProgramVersion);
}
