#include "settings/SettingValues.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace chromamatch {

namespace {

// The texts of a choice, exactly: no other case, no blanks.
template <class Choice, std::size_t Count>
bool ReadChoice(const std::string& text, const std::pair<std::string_view, Choice> (&forms)[Count], Choice& value)
{
    for (const auto& [form, choice] : forms)
        if (text == form) {
            value = choice;
            return true;
        }
    return false;
}

constexpr std::pair<std::string_view, StimulusOutput> OutputForms[] = {
    {"window", StimulusOutput::Window}, {"headless", StimulusOutput::Headless}, {"none", StimulusOutput::None}};

constexpr std::pair<std::string_view, Dither> DitherForms[] = {{"spatial", Dither::Spatial}, {"off", Dither::Off}};

constexpr std::pair<std::string_view, JournalPermissions> PermissionForms[] = {
    {"private", JournalPermissions::Private}, {"group", JournalPermissions::Group}};

constexpr std::pair<std::string_view, Language> LanguageForms[] = {
    {"hu", Language::Hungarian}, {"en", Language::English}};

constexpr std::pair<std::string_view, bool> YesNoForms[] = {{"yes", true}, {"no", false}};

// The whole text one decimal number, as the stimulus library reads it: no
// blanks, no unit. from_chars, because the program runs in the user's
// locale, whose decimal comma strtod would take.
bool ReadPositive(std::string_view text, double& value)
{
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, number);
    if (status != std::errc() || stop != end || !std::isfinite(number) || !(number > 0))
        return false;
    value = number;
    return true;
}

// WIDTHxHEIGHT, two such numbers joined by a lower-case x.
bool ReadScreenSize(const std::string& text, double& width, double& height)
{
    const std::size_t x = text.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !ReadPositive(std::string_view(text).substr(0, x), w) ||
        !ReadPositive(std::string_view(text).substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

// The library reads the profile itself; here only what a settings file can
// get wrong unseen: a relative path (relative to which folder?) or a file
// that is not there for this account, said as the system says it.
bool ReadProfile(const std::string& text, std::string& value, std::string& cause)
{
    if (!text.starts_with('/'))
        return false;
    struct stat status {};
    if (::stat(text.c_str(), &status) != 0) {
        cause =
            errno == ENOENT ? "there is no such file" : "it cannot be reached: " + std::string(std::strerror(errno));
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        cause = "it is a folder, not a file";
        return false;
    }
    if (::access(text.c_str(), R_OK) != 0) {
        cause = "the file cannot be read: " + std::string(std::strerror(errno));
        return false;
    }
    value = text;
    return true;
}

bool ReadFolder(const std::string& text, std::string& value)
{
    if (!text.starts_with('/'))
        return false;
    value = text;
    return true;
}

bool ReadLabel(const std::string& text, std::string& value)
{
    if (!IsRunLabel(text))
        return false;
    value = text;
    return true;
}

}  // namespace

bool ReadSettingValue(Setting setting, const std::string& text, SettingValues& values, std::string* cause)
{
    std::string unasked;
    std::string& why = cause != nullptr ? *cause : unasked;
    switch (setting) {
    case Setting::StimulusOutput:
        return ReadChoice(text, OutputForms, values.stimulusOutput);
    case Setting::StimulusScreen:
        // A number or a name: which screens there are is known only once
        // the library looks.
        values.stimulusScreen = text;
        return true;
    case Setting::StimulusProfile:
        return ReadProfile(text, values.stimulusProfile, why);
    case Setting::StimulusWhite:
        return ReadPositive(text, values.stimulusWhite);
    case Setting::StimulusDither:
        return ReadChoice(text, DitherForms, values.stimulusDither);
    case Setting::JournalDir:
        return ReadFolder(text, values.journalDir);
    case Setting::Observer:
        return ReadLabel(text, values.observer);
    case Setting::Session:
        return ReadLabel(text, values.session);
    case Setting::JournalPermissions:
        return ReadChoice(text, PermissionForms, values.journalPermissions);
    case Setting::Language:
        return ReadChoice(text, LanguageForms, values.language);
    case Setting::LabelsTakePointer:
        return ReadChoice(text, YesNoForms, values.labelsTakePointer);
    case Setting::StimulusScreenMm:
        return ReadScreenSize(text, values.stimulusScreenWidthMm, values.stimulusScreenHeightMm);
    case Setting::ViewingDistanceMm:
        return ReadPositive(text, values.viewingDistanceMm);
    }
    return false;
}

}  // namespace chromamatch
