#pragma once

#include "settings/SettingKeys.h"
#include "settings/SettingValues.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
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

// A setting given on the command line.
struct OptionSetting {
    std::string option;  // "--observer"
    Setting setting;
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
// a file value that is the empty text counts as not given. Each value is read
// into its type where it is checked, so the accessors cannot fail.
class EffectiveSettings {
public:
    // Throws BadSetting for the first value that is not one of its valid
    // forms, for an unknown key in a file and for a file that cannot be read.
    static EffectiveSettings Resolve(const std::vector<std::string>& files, const Environment& environment,
        const std::vector<OptionSetting>& options = {});

    // Each setting's text and source, in the order of SettingKeys(), for
    // --settings and the run's record.
    std::span<const EffectiveSetting> All() const { return settings_; }
    const EffectiveSetting& Get(Setting setting) const { return settings_[std::size_t(setting)]; }

    chromamatch::StimulusOutput StimulusOutput() const { return values_.stimulusOutput; }
    // A screen's number in Qt's list or its name; empty: the first screen
    // that is not the primary screen.
    const std::string& StimulusScreen() const { return values_.stimulusScreen; }
    // An absolute path; empty: the built-in sRGB profile.
    const std::string& StimulusProfile() const { return values_.stimulusProfile; }
    // The monitor's white luminance, cd/m².
    double StimulusWhite() const { return values_.stimulusWhite; }
    Dither StimulusDither() const { return values_.stimulusDither; }
    // An absolute path; empty: the built-in rule of the data folders.
    const std::string& JournalDir() const { return values_.journalDir; }
    // Run labels; empty: not given.
    const std::string& Observer() const { return values_.observer; }
    const std::string& Session() const { return values_.session; }
    chromamatch::JournalPermissions JournalPermissions() const { return values_.journalPermissions; }
    chromamatch::Language Language() const { return values_.language; }
    bool LabelsTakePointer() const { return values_.labelsTakePointer; }
    // The stimulus screen's visible width and height, mm; 0 where not given.
    double StimulusScreenWidthMm() const { return values_.stimulusScreenWidthMm; }
    double StimulusScreenHeightMm() const { return values_.stimulusScreenHeightMm; }
    // From the observer's eyes to the stimulus screen, mm; 0 where not given.
    double ViewingDistanceMm() const { return values_.viewingDistanceMm; }

private:
    EffectiveSettings() = default;
    // Checks text as the setting's value and, when valid, puts it in force
    // over the value before.
    void Take(EffectiveSetting given, const std::string& where);

    std::array<EffectiveSetting, SettingCount> settings_;
    SettingValues values_;
};

}  // namespace chromamatch
