#include "settings/EffectiveSettings.h"

#include "settings/BadSetting.h"
#include "settings/SettingsFile.h"

#include <sstream>
#include <stdexcept>

namespace chromamatch {

namespace {

constexpr const char* Subpath = "/chromamatch/chromamatch.conf";

std::string Value(const Environment& environment, const char* name)
{
    const char* text = environment(name);
    return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

std::string EffectiveSetting::Source() const
{
    switch (origin) {
    case SettingOrigin::BuiltIn:
        return "built-in";
    case SettingOrigin::File:
        return line > 0 ? file + ", line " + std::to_string(line) : file;
    case SettingOrigin::Variable:
        return std::string(key->variable);
    case SettingOrigin::Option:
        return option;
    }
    return {};
}

std::vector<std::string> SettingsFiles(const Environment& environment)
{
    std::vector<std::string> labFolders;
    std::istringstream dirs(Value(environment, "XDG_CONFIG_DIRS"));
    for (std::string folder; std::getline(dirs, folder, ':');)
        if (folder.starts_with('/'))
            labFolders.push_back(folder);
    if (labFolders.empty())
        labFolders.push_back("/etc/xdg");

    std::vector<std::string> files;
    for (auto folder = labFolders.rbegin(); folder != labFolders.rend(); ++folder)
        files.push_back(*folder + Subpath);
    if (const std::string home = Value(environment, "XDG_CONFIG_HOME"); home.starts_with('/'))
        files.push_back(home + Subpath);
    else if (const std::string account = Value(environment, "HOME"); !account.empty())
        files.push_back(account + "/.config" + Subpath);
    return files;
}

EffectiveSettings EffectiveSettings::Resolve(
    const std::vector<std::string>& files, const Environment& environment, const std::vector<OptionSetting>& options)
{
    EffectiveSettings resolved;
    for (const SettingKey& key : SettingKeys()) {
        resolved.settings_[std::size_t(key.setting)] =
            EffectiveSetting{&key, std::string(key.builtIn), SettingOrigin::BuiltIn, {}, 0, {}};
        // A built-in that is a rule (empty) is the values' empty text.
        if (!key.builtIn.empty() && !ReadSettingValue(key.setting, std::string(key.builtIn), resolved.values_))
            throw std::logic_error("the built-in " + std::string(key.key) + " is not one of its valid forms");
    }

    for (const std::string& file : files) {
        for (SettingsFileEntry& entry : ReadSettingsFile(file)) {
            const SettingKey* key = FindSettingKey(entry.key);
            const std::string where = FileLineKey(file, entry.line, entry.key);
            if (key == nullptr) {
                std::string keys;
                for (const SettingKey& known : SettingKeys())
                    keys += (keys.empty() ? "" : ", ") + std::string(known.key);
                throw BadSetting(where + " is not a setting; the settings are " + keys);
            }
            if (entry.value.empty())
                continue;
            resolved.Take(EffectiveSetting{key, entry.value, SettingOrigin::File, file, entry.line, {}}, where);
        }
    }
    for (const SettingKey& key : SettingKeys()) {
        std::string value = Value(environment, std::string(key.variable).c_str());
        if (value.empty())
            continue;
        resolved.Take(
            EffectiveSetting{&key, std::move(value), SettingOrigin::Variable, {}, 0, {}}, std::string(key.variable));
    }
    for (const OptionSetting& option : options)
        resolved.Take(
            EffectiveSetting{&KeyOf(option.setting), option.value, SettingOrigin::Option, {}, 0, option.option},
            option.option);
    return resolved;
}

void EffectiveSettings::Take(EffectiveSetting given, const std::string& where)
{
    const SettingKey& key = *given.key;
    if (std::string cause; !ReadSettingValue(key.setting, given.value, values_, &cause))
        throw BadSetting(where + " is \"" + given.value + "\"" +
            (cause.empty() ? "; it must be " + std::string(key.validForms) : ": " + cause));
    settings_[std::size_t(key.setting)] = std::move(given);
}

}  // namespace chromamatch
