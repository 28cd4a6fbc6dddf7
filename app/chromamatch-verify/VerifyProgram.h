#pragma once

#include "settings/EffectiveSettings.h"
#include "verify/VerifyCommandLine.h"

#include <string_view>

namespace chromamatch {

// chromamatch-verify after its arguments and settings are read, with the
// program's QApplication made: the stimulus display opened with the settings
// in force and its set-up said, spotread started, the colours measured, the
// outputs written and the verdict said. Returns the exit status.
int RunVerify(const VerifyOptions& options, const EffectiveSettings& settings, std::string_view version);

}  // namespace chromamatch
