#include "settings/RunLabel.h"

namespace chromamatch {

bool IsRunLabel(std::string_view text)
{
    if (text.empty() || text.size() > RunLabelMaxLength || text.front() == '.' || text.front() == '-')
        return false;
    for (const char c : text) {
        // ASCII only, whatever the locale.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

}  // namespace chromamatch
