#pragma once

#include "TableModel.h"
#include "Types.h"

#include <array>
#include <string>

namespace vsgv8 {

// The device RGB whose forward image through a table model is a requested
// colour, found numerically, and the nearest colour the monitor can show
// when there is none (see Show). Colours are relative colorimetric PCS XYZ:
// the monitor's white is D50 at Y = 1.
class TableInversion {
public:
    explicit TableInversion(const TableModel& model) : model_(model) {}

    // An RGB in 0..1 each whose forward image is `target` within 1e-7 in x,
    // y and Y, searched from `start` and, where that search does not end
    // there, by the exact search of the table (Exact); false when there is
    // none (the colour lies outside the monitor's gamut, or on a region the
    // table flattens).
    bool Reaches(XyzColour target, Rgb start, Rgb& rgb) const;

    // An RGB whose forward image is `target` within 1e-7, by the table's
    // exact preimages (TableModel::Preimages), independent of any start.
    bool Exact(XyzColour target, Rgb& rgb) const;

    // The RGB that shows `target` when one does, whichever search found it;
    // else the nearest colour the monitor can show, flagged clipped: the
    // flag is raised exactly when the RGB's forward image misses the colour
    // by more than 1e-7 in x, y or Y. `luminance`
    // is the colour's Y as seen, relative to the monitor white's: the white
    // it is clipped toward has it. The connection space's chromatic
    // adaptation is linear, so the line from that white to the colour in
    // the connection space is, as seen, the line from the monitor white's
    // chromaticity at that luminance: along it the seen luminance is kept,
    // while the connection space's Y (which the adaptation changes for
    // saturated colours, and may make 0 or less for colours outside the
    // spectrum locus) is not.
    Conversion Show(XyzColour target, double luminance, Rgb start) const;

    // Whether the model can be inverted over the whole device range: every
    // value finite, the forward image of each RGB of an interior grid found
    // again, and the table flat (its colours without a unique RGB) at no
    // more than half of them. On failure, says why and where in `error`.
    bool Check(std::string& error) const;

private:
    // The forward model, continued beyond 0..1 linearly in each channel.
    XyzColour Extended(const std::array<double, 3>& rgb) const;
    // The RGB of Show, before its flag.
    Rgb Nearest(XyzColour target, double luminance, Rgb start) const;
    // Solve, and Exact where Solve does not end inside the range: true with
    // an RGB that reaches the colour, in 0..1 when any does.
    bool Find(XyzColour target, Rgb start, std::array<double, 3>& rgb) const;
    // An RGB, possibly outside 0..1, whose extended image is `target`.
    bool Solve(XyzColour target, Rgb start, std::array<double, 3>& rgb) const;
    // The model's Jacobian at `at` (whose image is `image`) by differences
    // of `h`: rows X, Y, Z, columns r, g, b.
    std::array<std::array<double, 3>, 3> Jacobian(const std::array<double, 3>& at, XyzColour image, double h) const;

    const TableModel& model_;
};

}  // namespace vsgv8
