#include "settings/SettingKeys.h"

#include "settings/RunLabel.h"

#include <array>
#include <charconv>
#include <cmath>
#include <unistd.h>

namespace chromamatch {

namespace {

std::optional<std::string> OneOf(const std::string& value, std::initializer_list<std::string_view> forms)
{
    for (std::string_view form : forms)
        if (value == form)
            return std::nullopt;
    return std::string("not one of the valid forms");
}

std::optional<std::string> Output(const std::string& value) { return OneOf(value, {"window", "headless", "none"}); }

std::optional<std::string> Dither(const std::string& value) { return OneOf(value, {"spatial", "off"}); }

std::optional<std::string> AnyScreen(const std::string&) { return std::nullopt; }

// The whole text one decimal number, as the stimulus library reads it: no
// blanks, no unit.
std::optional<std::string> Luminance(const std::string& value)
{
    double number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, status] = std::from_chars(value.data(), end, number);
    if (status != std::errc() || stop != end || !std::isfinite(number) || !(number > 0))
        return std::string("not a number above 0");
    return std::nullopt;
}

// The library reads the profile itself; here only what a settings file can
// get wrong unseen: a relative path (relative to which folder?) or a file
// that is not there for this account.
std::optional<std::string> Profile(const std::string& value)
{
    if (!value.starts_with('/'))
        return std::string("not an absolute path");
    if (::access(value.c_str(), R_OK) != 0)
        return std::string("not a readable file");
    return std::nullopt;
}

std::optional<std::string> Folder(const std::string& value)
{
    if (!value.starts_with('/'))
        return std::string("not an absolute path");
    return std::nullopt;
}

std::optional<std::string> Label(const std::string& value)
{
    if (!IsRunLabel(value))
        return std::string("not a label of the safe characters");
    return std::nullopt;
}

constexpr std::array Keys{
    SettingKey{
        "stimulus_output", "CHROMAMATCH_STIMULUS_OUTPUT", "window", "window", "window, headless or none", Output},
    SettingKey{"stimulus_screen", "CHROMAMATCH_STIMULUS_SCREEN", "", "the first screen that is not the primary screen",
        "a screen's number in Qt's list (0 first) or its name, e.g. HDMI-1", AnyScreen},
    SettingKey{"stimulus_profile", "CHROMAMATCH_STIMULUS_PROFILE", "", "the built-in sRGB profile",
        "the absolute path of the stimulus monitor's ICC profile (RGB), readable", Profile},
    SettingKey{"stimulus_white", "CHROMAMATCH_STIMULUS_WHITE", "80", "80",
        "the monitor's white luminance in cd/m2, a number above 0 without a unit, e.g. 120 or 80.5", Luminance},
    SettingKey{"stimulus_dither", "CHROMAMATCH_STIMULUS_DITHER", "spatial", "spatial", "spatial or off", Dither},
    SettingKey{"journal_dir", "CHROMAMATCH_JOURNAL_DIR", "",
        "$XDG_DATA_HOME/chromamatch/journal, else ~/.local/share/chromamatch/journal",
        "the absolute path of a folder (made if missing)", Folder},
    SettingKey{"observer", "CHROMAMATCH_OBSERVER", "", "not given", RunLabelForms, Label},
    SettingKey{"session", "CHROMAMATCH_SESSION", "", "not given", RunLabelForms, Label},
};

}  // namespace

std::span<const SettingKey> SettingKeys() { return Keys; }

const SettingKey* FindSettingKey(std::string_view key)
{
    for (const SettingKey& setting : Keys)
        if (setting.key == key)
            return &setting;
    return nullptr;
}

}  // namespace chromamatch
