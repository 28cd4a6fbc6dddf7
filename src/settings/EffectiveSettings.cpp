#include "settings/EffectiveSettings.h"

#include "settings/BadSetting.h"
#include "settings/SettingsFile.h"

#include <sstream>
#include <stdlib.h>

namespace chromamatch {

namespace {

constexpr const char* Subpath = "/chromamatch/chromamatch.conf";

std::string Value(const Environment& environment, const char* name)
{
    const char* text = environment(name);
    return text == nullptr ? std::string() : std::string(text);
}

std::string Refusal(const std::string& where, const SettingKey& key, const std::string& value)
{
    return where + " is \"" + value + "\"; it must be " + std::string(key.validForms);
}

void Check(const SettingKey& key, const std::string& value, const std::string& where)
{
    if (key.check(value))
        throw BadSetting(Refusal(where, key, value));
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
    for (const SettingKey& key : SettingKeys())
        resolved.settings_.push_back(
            EffectiveSetting{&key, std::string(key.builtIn), SettingOrigin::BuiltIn, {}, 0, {}});
    const auto setting = [&resolved](std::string_view key) -> EffectiveSetting& {
        for (EffectiveSetting& s : resolved.settings_)
            if (s.key->key == key)
                return s;
        throw BadSetting("no setting " + std::string(key));
    };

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
            Check(*key, entry.value, where);
            setting(key->key) = EffectiveSetting{key, entry.value, SettingOrigin::File, file, entry.line, {}};
        }
    }
    for (const SettingKey& key : SettingKeys()) {
        const std::string value = Value(environment, std::string(key.variable).c_str());
        if (value.empty())
            continue;
        Check(key, value, std::string(key.variable));
        setting(key.key) = EffectiveSetting{&key, value, SettingOrigin::Variable, {}, 0, {}};
    }
    for (const OptionSetting& option : options) {
        const SettingKey* key = FindSettingKey(option.key);
        Check(*key, option.value, option.option);
        setting(key->key) = EffectiveSetting{key, option.value, SettingOrigin::Option, {}, 0, option.option};
    }
    return resolved;
}

const EffectiveSetting& EffectiveSettings::Get(std::string_view key) const
{
    for (const EffectiveSetting& s : settings_)
        if (s.key->key == key)
            return s;
    throw BadSetting("no setting " + std::string(key));
}

void EffectiveSettings::Export() const
{
    for (const EffectiveSetting& s : settings_)
        if (s.origin == SettingOrigin::File || s.origin == SettingOrigin::Option)
            ::setenv(std::string(s.key->variable).c_str(), s.value.c_str(), 1);
}

}  // namespace chromamatch
