#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace chromamatch {

// Bytes of a file or of the command line as they may be shown on a
// terminal: every byte outside printable ASCII (control characters such as
// the escape 0x1b, DEL, and bytes from 0x80 on) as \xHH, and the backslash
// doubled, so that a hostile file cannot drive the terminal and the text
// stays unambiguous.
std::string Printable(std::string_view bytes);

// A piece of a file quoted in a message: Printable, in double quotes, and
// cut after its first `shown` bytes with "..." so that one line of a
// message stays readable.
std::string Quoted(std::string_view bytes, std::size_t shown = 60);

}  // namespace chromamatch
