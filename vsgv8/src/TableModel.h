#pragma once

#include "Types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vsgv8 {

// A profile's forward transform from device RGB to the profile connection
// space as its AToB table states it (the colorimetric table when there is
// one, else the perceptual one, as Little CMS picks for relative
// colorimetric), evaluated in doubles: the curves interpolated linearly
// between their entries, the colour lookup table tetrahedrally, as Little
// CMS does, but without its 16-bit steps between the stages.
class TableModel {
public:
    // Reads the table of `profile` (a cmsHPROFILE) through Little CMS. On
    // failure, returns null and says why in `error`.
    static std::unique_ptr<TableModel> Read(void* profile, std::string& error);
    // The matrix and curves of a profile that has them (its three TRC tags
    // and colorant tags), as a model of curves then a matrix to PCS XYZ.
    static std::unique_ptr<TableModel> ReadMatrixShaper(void* profile, std::string& error);
    ~TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    // Relative colorimetric PCS XYZ (the monitor white at D50, Y = 1) of a
    // device RGB; each channel is clamped to 0..1 first, as the table
    // covers only that range.
    XyzColour Forward(Rgb rgb) const;

    // Every RGB in 0..1 whose forward image is `target`, found exactly on
    // the piecewise-linear table: the stages around the lookup table are
    // inverted channel by channel (or by their matrix), and in the lookup
    // table each tetrahedron whose corners' bounding box holds the colour is
    // solved as the linear map it is. Tetrahedra that the table flattens
    // (a clipped encoding) are left out: their colours have no unique RGB.
    // Empty when the colour lies outside the gamut, or a stage around the
    // table cannot be inverted there.
    std::vector<Rgb> Preimages(XyzColour target) const;

    // For a model without a lookup table (matrix and curves): the RGB whose
    // forward image is `target`, each channel whose curve would need a value
    // beyond its range put on the nearest end of it, as a separable display
    // clips. Every channel NaN when a matrix is singular or there is a table.
    Rgb ClippedInverse(XyzColour target) const;

private:
    struct Stage;
    enum class Connection { Xyz, PlainXyz, LabV2, LabV4 };
    TableModel(std::vector<Stage> stages, Connection connection);

    // The connection space's colour as the last stage's values 0..1.
    std::array<double, 3> Encode(XyzColour colour) const;

    std::vector<Stage> stages_;
    Connection connection_;
    int lookup_ = -1;  // the index of the lookup table among the stages; -1 without one
};

}  // namespace vsgv8
