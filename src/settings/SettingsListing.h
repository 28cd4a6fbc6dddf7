#pragma once

#include "settings/EffectiveSettings.h"

#include <iosfwd>

namespace chromamatch {

// What `chromamatch --settings` prints: one line a setting, in the order of
// SettingKeys(), "KEY = VALUE  (SOURCE)", a built-in rule in its words, e.g.
//   stimulus_white   = 120  (/etc/xdg/chromamatch/chromamatch.conf, line 4)
//   stimulus_profile = the built-in sRGB profile  (built-in)
void ListSettings(const EffectiveSettings& settings, std::ostream& out);

}  // namespace chromamatch
