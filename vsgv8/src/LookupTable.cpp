#include "LookupTable.h"

namespace vsgv8 {

LookupTable::LookupTable(DitherMode mode) : mode_(mode) { colours_.fill(Rgb{0, 0, 0}); }

bool LookupTable::Load(int index, Rgb rgb)
{
    Rgb& colour = colours_[static_cast<std::size_t>(index)];
    if (colour.r == rgb.r && colour.g == rgb.g && colour.b == rgb.b)
        return false;
    colour = rgb;
    for (auto& tile : tiles_[static_cast<std::size_t>(index)])
        tile.reset();
    return true;
}

const ScreenTile& LookupTable::Tile(int index, PixelFormat format) const
{
    std::unique_ptr<ScreenTile>& tile = tiles_[static_cast<std::size_t>(index)][static_cast<std::size_t>(format)];
    if (!tile)
        tile = std::make_unique<ScreenTile>(Colour(index), mode_, format);
    return *tile;
}

}  // namespace vsgv8
