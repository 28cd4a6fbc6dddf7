#pragma once

#include "settings/EffectiveSettings.h"

#include <initializer_list>
#include <iosfwd>
#include <string>

namespace chromamatch {

// What `chromamatch --settings` prints: one line a setting, in the order of
// SettingKeys(), "KEY = VALUE  (SOURCE)", a built-in rule in its words, e.g.
//   stimulus_white   = 120  (/etc/xdg/chromamatch/chromamatch.conf, line 4)
//   stimulus_profile = the built-in sRGB profile  (built-in)
void ListSettings(const EffectiveSettings& settings, std::ostream& out);

// Where the given settings that are not built-in came from, for a message
// about what they chose: "stimulus_profile = /lab.icc (/etc/xdg/chromamatch/
// chromamatch.conf, line 3); stimulus_white = 120 (CHROMAMATCH_STIMULUS_WHITE)".
// Empty when all of them are built-in.
std::string GivenSettings(const EffectiveSettings& settings, std::initializer_list<Setting> which);

}  // namespace chromamatch
