#pragma once

#include "verify/Colorimetry.h"
#include "verify/VerifyDisplay.h"

#include <istream>
#include <string>
#include <vector>

namespace chromamatch {

enum class ColourKind { ReferenceWhite, Inside, NearEdge, Outside, FullWhite, Given };

// "reference white", "inside", "near edge", "outside", "full white", "given".
const char* ColourKindName(ColourKind kind);

// One colour to measure: what is asked of the display and what it should
// then show. For a colour outside the gamut the target is the colour the
// program says it shows, clipped; for every other one it is the request.
struct TestColour {
    std::string name;  // "white", "dir060-0.50", ...
    ColourKind kind = ColourKind::Given;
    XyY request;  // what is sent to the display
    UvY target;  // what it should show
    ShownColour shown;  // the device RGB it gives for the request
};

// The standard set at `luminance` cd/m2 about the reference white: the white;
// six directions in (u', v') 60 degrees apart, from u' upward, each at a
// third and two thirds of the way to the gamut's edge and at 95 % of it; two
// points outside the gamut (directions 0 and 180 degrees, at 130 % of the
// way to the edge); and the monitor's full white at its white luminance.
// The edge is found along each direction by bisection on the display's own
// clipping, to 1e-5 in (u', v').
std::vector<TestColour> StandardColourSet(VerifyDisplay& display, const UvY& white);

// A lab's own set: CSV with a header naming the columns u, v (u' and v')
// and optionally Y (cd/m2; `luminance` where absent or empty) and name, in
// any order; "," between fields, "." as the decimal mark. Throws
// std::invalid_argument naming the line for anything else.
std::vector<TestColour> ReadColourSet(std::istream& csv, double luminance, VerifyDisplay& display, const UvY& white);

}  // namespace chromamatch
