#pragma once

#include "settings/SettingKeys.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

enum class SettingOrigin { BuiltIn, File, Variable, Option };

// A setting's value in force and where it came from.
struct EffectiveSetting {
    const SettingKey* key = nullptr;
    std::string value;  // empty: the built-in rule (SettingKey::builtInMeaning)
    SettingOrigin origin = SettingOrigin::BuiltIn;
    std::string file;  // the settings file, for SettingOrigin::File
    int line = 0;  // its line, 0 where not found
    std::string option;  // the command-line option, for SettingOrigin::Option

    // "built-in", "/etc/xdg/chromamatch/chromamatch.conf, line 3",
    // "CHROMAMATCH_STIMULUS_WHITE" or "--observer".
    std::string Source() const;
};

// A setting given on the command line: its option and file key.
struct OptionSetting {
    std::string option;  // "--observer"
    std::string key;  // "observer"
    std::string value;
};

using Environment = std::function<const char*(const char*)>;

// The settings files, least important first: those of $XDG_CONFIG_DIRS
// (absolute entries only; /etc/xdg when unset), the first entry the most
// important, then the account's, in $XDG_CONFIG_HOME (absolute only), else
// ~/.config. Each is <folder>/chromamatch/chromamatch.conf.
std::vector<std::string> SettingsFiles(const Environment& environment = std::getenv);

// Every setting of the program in force for one run, resolved once at
// start-up: a command-line option over the environment variable over the
// account's file over the lab's file over the built-in value. A variable or
// a file value that is the empty text counts as not given.
class EffectiveSettings {
public:
    // Throws BadSetting for the first value that is not one of its valid
    // forms, for an unknown key in a file and for a file that cannot be read.
    static EffectiveSettings Resolve(const std::vector<std::string>& files, const Environment& environment,
        const std::vector<OptionSetting>& options = {});

    const std::vector<EffectiveSetting>& All() const { return settings_; }
    // The setting of a key of SettingKeys().
    const EffectiveSetting& Get(std::string_view key) const;

    // Puts every value that the environment does not already hold there, so
    // that the readers which take their settings from the environment (the
    // stimulus library at vsgInit, the journal folder) read the effective
    // ones. Only while the program has one thread: before Qt starts.
    void Export() const;

private:
    std::vector<EffectiveSetting> settings_;
};

}  // namespace chromamatch
