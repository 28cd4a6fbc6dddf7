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
    ~TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    // Relative colorimetric PCS XYZ (the monitor white at D50, Y = 1) of a
    // device RGB; each channel is clamped to 0..1 first, as the table
    // covers only that range.
    XyzColour Forward(Rgb rgb) const;

private:
    struct Stage;
    enum class Connection { Xyz, LabV2, LabV4 };
    TableModel(std::vector<Stage> stages, Connection connection);

    std::vector<Stage> stages_;
    Connection connection_;
};

}  // namespace vsgv8
