#pragma once

namespace chromamatch {

// CIE 1931 tristimulus values, Y in cd/m2 as an emissive instrument reports it.
struct Xyz {
    double x = 0;
    double y = 0;
    double z = 0;
};

// A colour in CIE 1976 UCS chromaticity (u', v') and luminance Y, cd/m2.
struct UvY {
    double u = 0;
    double v = 0;
    double luminance = 0;
};

// u' = 4X / (X + 15Y + 3Z), v' = 9Y / (X + 15Y + 3Z); a reading of no light
// (X + 15Y + 3Z not above zero) has no chromaticity and gives u' = v' = 0.
UvY UvYOfXyz(const Xyz& xyz);

// CIE 1931 (x, y) of (u', v'): x = 9u' / (6u' - 16v' + 12), y = 4v' / (6u' - 16v' + 12).
struct XyY {
    double x = 0;
    double y = 0;
    double luminance = 0;
};
XyY XyYOfUvY(const UvY& colour);
UvY UvYOfXyY(const XyY& colour);

// The distance of two chromaticities in the (u', v') plane.
double UvDistance(const UvY& a, const UvY& b);

}  // namespace chromamatch
