#include "LookupTable.h"

namespace vsgv8 {

LookupTable::LookupTable(DitherMode mode, CalibrationCurves curves, std::function<XyzColour(Rgb drive)> forwardLight)
    : mode_(mode), curves_(std::move(curves))
{
    if (forwardLight)
        light_ = [forward = std::move(forwardLight), curves = curves_](Rgb received) {
            return forward(Rgb{curves.Input(0, received.r), curves.Input(1, received.g), curves.Input(2, received.b)});
        };
    loaded_.fill(Rgb{0, 0, 0});
    colours_.fill(curves_.Apply(Rgb{0, 0, 0}));
}

bool LookupTable::Load(int index, Rgb rgb)
{
    Rgb& loaded = loaded_[static_cast<std::size_t>(index)];
    if (loaded.r == rgb.r && loaded.g == rgb.g && loaded.b == rgb.b)
        return false;
    loaded = rgb;
    colours_[static_cast<std::size_t>(index)] = curves_.Apply(rgb);
    for (auto& tile : tiles_[static_cast<std::size_t>(index)])
        tile.reset();
    return true;
}

const ScreenTile& LookupTable::Tile(int index, PixelFormat format) const
{
    std::unique_ptr<ScreenTile>& tile = tiles_[static_cast<std::size_t>(index)][static_cast<std::size_t>(format)];
    if (!tile)
        tile = std::make_unique<ScreenTile>(Colour(index), mode_, format, light_ ? &light_ : nullptr);
    return *tile;
}

}  // namespace vsgv8
