#pragma once

#include <string_view>

namespace chromamatch {

// An observer or session label: 1 to 64 of A-Z, a-z, 0-9, '.', '_' and '-',
// not beginning with '.' or '-'. It goes into file names and JSON as it is,
// so it can hold no separator, blank, quote or control character, and no
// name such as ".." or "-rf".
inline constexpr std::size_t RunLabelMaxLength = 64;
inline constexpr const char* RunLabelForms =
    "1 to 64 of the letters A-Z and a-z, the digits 0-9 and . _ -, not beginning with . or -";

bool IsRunLabel(std::string_view text);

}  // namespace chromamatch
