// chromamatch-verify: measures the stimulus display with the lab's instrument
// through spotread and says whether it shows the chromaticities the data claim.
#include "ProgramVersion.h"
#include "VerifyProgram.h"
#include "settings/BadSetting.h"
#include "settings/EffectiveSettings.h"
#include "verify/VerifyCommandLine.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <optional>

int main(int argc, char** argv)
{
    using namespace chromamatch;
    VerifyOptions options;
    if (const auto status =
            ParseVerifyCommandLine({argv + 1, argv + argc}, ProgramVersion, ProgramLicence, std::cout, std::cerr, options))
        return *status;
    // The same settings as chromamatch's, refused the same way.
    std::optional<EffectiveSettings> settings;
    try {
        settings = EffectiveSettings::Resolve(SettingsFiles(), std::getenv);
    } catch (const BadSetting& refused) {
        std::cerr << "chromamatch-verify: " << refused.what() << ".\n";
        return VerifyExitUsage;
    }
    int toolkitCount = 1;
    QApplication application(toolkitCount, argv);
    return RunVerify(options, *settings, ProgramVersion);
}
