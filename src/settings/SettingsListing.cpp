#include "settings/SettingsListing.h"

#include <algorithm>
#include <ostream>

namespace chromamatch {

void ListSettings(const EffectiveSettings& settings, std::ostream& out)
{
    std::size_t width = 0;
    for (const EffectiveSetting& s : settings.All())
        width = std::max(width, s.key->key.size());
    for (const EffectiveSetting& s : settings.All()) {
        const std::string key(s.key->key);
        const std::string value = s.value.empty() ? std::string(s.key->builtInMeaning) : s.value;
        out << key << std::string(width - key.size(), ' ') << " = " << value << "  (" << s.Source() << ")\n";
    }
}

std::string GivenSettings(const EffectiveSettings& settings, std::initializer_list<Setting> which)
{
    std::string given;
    for (const Setting setting : which) {
        const EffectiveSetting& s = settings.Get(setting);
        if (s.origin != SettingOrigin::BuiltIn)
            given += (given.empty() ? "" : "; ") + std::string(s.key->key) + " = " + s.value + " (" + s.Source() + ")";
    }
    return given;
}

}  // namespace chromamatch
