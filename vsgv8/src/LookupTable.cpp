#include "LookupTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vsgv8 {

LookupTable::LookupTable(DitherMode mode, CalibrationCurves curves, std::function<XyzColour(Rgb drive)> forwardLight)
    : mode_(mode), curves_(std::move(curves))
{
    if (forwardLight)
        light_ = [forward = std::move(forwardLight), curves = curves_](Rgb received) {
            // A level past a curve's end (a strong calibration ends between
            // two levels) has a drive past 0..1, where the profile says
            // nothing: its light is the end's, continued linearly along
            // that channel by the profile's slope over the last thousandth
            // of the drive, as the monitor's response continues smoothly.
            constexpr double Step = 1e-3;
            const std::array<double, 3> levels = {received.r, received.g, received.b};
            std::array<double, 3> drive{}, end{};
            for (std::size_t c = 0; c < 3; ++c) {
                drive[c] = curves.InputContinued(static_cast<int>(c), levels[c]);
                end[c] = std::clamp(drive[c], 0.0, 1.0);
            }
            const XyzColour atEnd = forward(Rgb{end[0], end[1], end[2]});
            XyzColour light = atEnd;
            for (std::size_t c = 0; c < 3; ++c) {
                if (drive[c] == end[c])
                    continue;
                std::array<double, 3> inward = end;
                inward[c] += end[c] == 1 ? -Step : Step;
                const XyzColour near = forward(Rgb{inward[0], inward[1], inward[2]});
                const double steps = std::abs(drive[c] - end[c]) / Step;
                light.X += (atEnd.X - near.X) * steps;
                light.Y += (atEnd.Y - near.Y) * steps;
                light.Z += (atEnd.Z - near.Z) * steps;
            }
            return light;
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
