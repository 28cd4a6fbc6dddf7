#pragma once

#include <cstdint>

namespace chromamatch {

// The palette entries and the page that the disc is drawn with, shared by
// the run's stimulus and the verification's disc so that both show the
// same picture: the background (entry 0), the disc (entry 1), and the
// highest entry, which the library's palette calls take as the last of a
// range. Page 0 is both drawn and displayed.
inline constexpr int32_t BackgroundIndex = 0;
inline constexpr int32_t DiscIndex = 1;
inline constexpr int32_t HighestIndex = 255;
inline constexpr int32_t DiscPage = 0;

}  // namespace chromamatch
