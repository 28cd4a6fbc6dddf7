#pragma once

namespace chromamatch {

// The chromaticity plane: 768 by 768 pixels of the control screen, each one a
// CIE 1976 (u', v') chromaticity, 1180 pixels per unit.

inline constexpr int PlaneOriginX = 256;  // first screen column of the plane
inline constexpr int PlaneSize = 768;
inline constexpr int PixelsPerUnit = 1180;
inline constexpr double ChromaticityFloor = 0.0001;

struct UvChromaticity {
    double u;
    double v;
};

struct XyChromaticity {
    double x;
    double y;
};

// Screen position (Y counted down from the top row) to plane pixel and back.
inline constexpr int ScreenToPlaneX(int screenX) { return screenX - PlaneOriginX; }
inline constexpr int ScreenToPlaneY(int screenY) { return PlaneSize - 1 - screenY; }
inline constexpr int PlaneToScreenX(int planeX) { return planeX + PlaneOriginX; }
inline constexpr int PlaneToScreenY(int planeY) { return PlaneSize - 1 - planeY; }

UvChromaticity PlaneToChromaticity(int planeX, int planeY);
XyChromaticity ChromaticityToXy(double u, double v);
// CIE 1976 UCS: u' = 4x / (-2x + 12y + 3), v' = 9y / (-2x + 12y + 3).
UvChromaticity XyToUv(double x, double y);

// Inside the display gamut.
bool InGamut(int planeX, int planeY);
// Strictly inside the circle of radius R about (centreU, centreV), formed in
// the 80-bit extended format. The tolerance-circle label, the
// start-point draw and the check that a start point exists all decide by it.
bool InCircle(double u, double v, double centreU, double centreV, double R);

}  // namespace chromamatch
