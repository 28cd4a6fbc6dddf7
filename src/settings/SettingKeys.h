#pragma once

#include "settings/RunLabel.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace chromamatch {

// Every setting of the program, in the order --settings lists them. Code
// names a setting by this enum, never by its text, so a setting that does
// not exist does not compile. A new one goes last, with its row at the end
// of SettingKeyTable.
enum class Setting {
    StimulusOutput,
    StimulusScreen,
    StimulusProfile,
    StimulusWhite,
    StimulusDither,
    JournalDir,
    Observer,
    Session,
    JournalPermissions,
    Language,
    LabelsTakePointer,
    StimulusScreenMm,
    ViewingDistanceMm
};
inline constexpr std::size_t SettingCount = 13;

// One setting of the program: its key in a settings file, the environment
// variable of the same meaning, its built-in value and its valid forms.
struct SettingKey {
    Setting setting;
    std::string_view key;  // e.g. "stimulus_white"
    std::string_view variable;  // e.g. "CHROMAMATCH_STIMULUS_WHITE"
    // The built-in value; empty where the built-in is a rule, not a value.
    std::string_view builtIn;
    // What the built-in means, as --settings shows it.
    std::string_view builtInMeaning;
    // The valid forms, as a refusal names them: "; it must be ...".
    std::string_view validForms;
};

// The one declaration of the settings; row i is the setting Setting(i).
inline constexpr std::array<SettingKey, SettingCount> SettingKeyTable{{
    {Setting::StimulusOutput, "stimulus_output", "CHROMAMATCH_STIMULUS_OUTPUT", "window", "window",
        "window, headless or none"},
    {Setting::StimulusScreen, "stimulus_screen", "CHROMAMATCH_STIMULUS_SCREEN", "",
        "the first screen that is not the primary screen",
        "a screen's number in Qt's list (0 first) or its name, e.g. HDMI-1"},
    {Setting::StimulusProfile, "stimulus_profile", "CHROMAMATCH_STIMULUS_PROFILE", "", "the built-in sRGB profile",
        "the absolute path of the stimulus monitor's ICC profile (RGB), readable"},
    {Setting::StimulusWhite, "stimulus_white", "CHROMAMATCH_STIMULUS_WHITE", "80", "80",
        "the monitor's white luminance in cd/m2, a number above 0 without a unit, e.g. 120 or 80.5"},
    {Setting::StimulusDither, "stimulus_dither", "CHROMAMATCH_STIMULUS_DITHER", "spatial", "spatial", "spatial or off"},
    {Setting::JournalDir, "journal_dir", "CHROMAMATCH_JOURNAL_DIR", "",
        "$XDG_DATA_HOME/chromamatch/journal, else ~/.local/share/chromamatch/journal",
        "the absolute path of a folder (made if missing)"},
    {Setting::Observer, "observer", "CHROMAMATCH_OBSERVER", "", "not given", RunLabelForms},
    {Setting::Session, "session", "CHROMAMATCH_SESSION", "", "not given", RunLabelForms},
    {Setting::JournalPermissions, "journal_permissions", "CHROMAMATCH_JOURNAL_PERMISSIONS", "private", "private",
        "private (the journal and the run's record readable by their owner only, 0600) or group (0640, in the "
        "journal folder's group)"},
    {Setting::Language, "language", "CHROMAMATCH_LANGUAGE", "hu", "hu",
        "hu (Hungarian) or en (English), the language of the operator screen"},
    {Setting::LabelsTakePointer, "labels_take_pointer", "CHROMAMATCH_LABELS_TAKE_POINTER", "yes", "yes",
        "yes (the operator labels take the mouse over their text) or no (the plane gets it there too)"},
    {Setting::StimulusScreenMm, "stimulus_screen_mm", "CHROMAMATCH_STIMULUS_SCREEN_MM", "",
        "the stimulus monitor's EDID, where it gives a size",
        "the stimulus screen's visible width and height in millimetres, WIDTHxHEIGHT, e.g. 531x299 or 597.7x336.2"},
    {Setting::ViewingDistanceMm, "viewing_distance_mm", "CHROMAMATCH_VIEWING_DISTANCE_MM", "", "not given",
        "the distance from the observer's eyes to the stimulus screen in millimetres, a number above 0 without a "
        "unit, e.g. 570"},
}};

constexpr bool SettingKeyTableFollowsTheEnum()
{
    for (std::size_t i = 0; i < SettingKeyTable.size(); ++i)
        if (SettingKeyTable[i].setting != Setting(i))
            return false;
    return true;
}
static_assert(SettingKeyTableFollowsTheEnum(), "a row of SettingKeyTable is not at its Setting's index");
static_assert(std::size_t(Setting::ViewingDistanceMm) + 1 == SettingCount, "ViewingDistanceMm is not the last setting");

constexpr const SettingKey& KeyOf(Setting setting) { return SettingKeyTable[std::size_t(setting)]; }

// Every setting, in the order --settings lists them.
constexpr std::span<const SettingKey> SettingKeys() { return SettingKeyTable; }

// The setting of a file key, or null.
const SettingKey* FindSettingKey(std::string_view key);

}  // namespace chromamatch
