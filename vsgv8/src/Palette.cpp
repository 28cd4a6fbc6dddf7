#include "Palette.h"

#include <cmath>

namespace vsgv8 {

bool IsColour(int space, const std::array<double, 3>& colour)
{
    for (double v : colour)
        if (!std::isfinite(v))
            return false;
    if (space == Cie1931Space) {
        const double y = colour[1];
        const double luminance = colour[2];
        return luminance == 0 || (luminance > 0 && y > 0);
    }
    return true;
}

}  // namespace vsgv8
