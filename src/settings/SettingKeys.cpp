#include "settings/SettingKeys.h"

namespace chromamatch {

const SettingKey* FindSettingKey(std::string_view key)
{
    for (const SettingKey& setting : SettingKeyTable)
        if (setting.key == key)
            return &setting;
    return nullptr;
}

}  // namespace chromamatch
