#pragma once

#include "verify/VerifyDisplay.h"

#include <optional>

namespace chromamatch {

// The colour whose device RGB the display gives as `rgb`: the colour the
// program says it shows for that RGB. Newton's method on the display's own
// conversion, its Jacobian by finite differences, from `guess`; the RGB is
// first drawn 1e-4 of the way toward mid-grey so that the colour lies just
// inside the gamut, where the conversion is smooth (1e-4 of a channel is
// far below anything an instrument resolves). Empty when it does not meet
// 1e-7 in every channel.
std::optional<XyY> ColourOfRgb(VerifyDisplay& display, const ShownColour& rgb, const XyY& guess);

}  // namespace chromamatch
