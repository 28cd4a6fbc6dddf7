#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace chromamatch {

// One setting of the program: its key in a settings file, the environment
// variable of the same meaning, its built-in value and its valid forms.
struct SettingKey {
    std::string_view key;  // e.g. "stimulus_white"
    std::string_view variable;  // e.g. "CHROMAMATCH_STIMULUS_WHITE"
    // The built-in value; empty where the built-in is a rule, not a value.
    std::string_view builtIn;
    // What the built-in means, as --settings shows it.
    std::string_view builtInMeaning;
    // The valid forms, as a refusal names them: "; it must be ...".
    std::string_view validForms;
    // Nothing when the value is valid, else why not (the file, variable or
    // option that gave it is named by the caller).
    std::optional<std::string> (*check)(const std::string& value);
};

// Every setting, in the order --settings lists them.
std::span<const SettingKey> SettingKeys();

// The setting of a file key, or null.
const SettingKey* FindSettingKey(std::string_view key);

}  // namespace chromamatch
