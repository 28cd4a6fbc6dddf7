#pragma once

#include <string>

namespace chromamatch {

// The SHA-256 of a file's bytes in lower-case hex, as the run's record gives
// a profile's; empty when the file cannot be read.
std::string Sha256OfFile(const std::string& path);

}  // namespace chromamatch
