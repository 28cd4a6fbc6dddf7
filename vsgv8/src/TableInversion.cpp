#include "TableInversion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vsgv8 {

namespace {

// The forward image of the RGB found must match the colour to 1e-7 in each
// of x, y and Y (Y of the white 1): a hundred times below what a 16-bit step
// of a channel moves it by.
constexpr double Tolerance = 1e-7;
// Gauss-Newton steps before a colour counts as not found. A piecewise
// linear table is solved exactly by one step inside a tetrahedron; a
// reachable colour takes a few.
constexpr int MaxSteps = 60;
// Steps in a row that each leave more than SlowProgress of the distance
// before the search gives up.
constexpr int MaxSlowSteps = 8;
constexpr double SlowProgress = 0.5;
// Halvings of a step that does not bring the image closer.
constexpr int MaxHalvings = 16;
// Finite-difference steps of the Jacobian, in drive units (1/65535 of the
// range is a 16-bit code). The first is small against a grid cell and large
// against the doubles' rounding: the slope of the tetrahedron the RGB lies
// in. On an edge between tetrahedra that slope may point the wrong way; the
// longer ones take the mean slope over a few cells instead.
constexpr double JacobianSteps[] = {1e-7, 1e-4, 1e-2};
// Levenberg-Marquardt damping, tried in turn with each of those steps
// while no step brings the image closer.
constexpr double Damping[] = {0, 1e-4, 1e-2, 1};
constexpr int Attempts = 12;
// How far beyond the device range an RGB may lie and count as inside it: a
// hundredth of a 16-bit code.
constexpr double RangeTolerance = 1e-7;
// A clipped colour's channel this close to a bound is put on it: the search
// along the line stops within about this of the surface, a fifteenth of a
// 16-bit code.
constexpr double SurfaceSnap = 1e-6;
// The model is continued beyond the range with the slope over its last
// thousandth.
constexpr double ExtensionStep = 1e-3;
// Steps of the search along the line from the white to the colour, and the
// length of the line it stops at.
constexpr int LineSteps = 60;
constexpr double LineResolution = 1e-12;

using Vector = std::array<double, 3>;

Vector Of(XyzColour c) { return {c.X, c.Y, c.Z}; }
Vector Of(Rgb c) { return {c.r, c.g, c.b}; }
Rgb ToRgb(const Vector& v) { return {v[0], v[1], v[2]}; }

double Clamp01(double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); }

bool Close(XyzColour a, XyzColour b)
{
    const double sa = a.X + a.Y + a.Z;
    const double sb = b.X + b.Y + b.Z;
    if (!(sa > 0) || !(sb > 0))
        return std::fabs(a.X - b.X) <= Tolerance && std::fabs(a.Y - b.Y) <= Tolerance &&
            std::fabs(a.Z - b.Z) <= Tolerance;
    return std::fabs(a.X / sa - b.X / sb) <= Tolerance && std::fabs(a.Y / sa - b.Y / sb) <= Tolerance &&
        std::fabs(a.Y - b.Y) <= Tolerance;
}

double Distance(const Vector& a, const Vector& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// x solving m x = r by Cramer's rule; false when m is singular.
bool SolveLinear(const std::array<Vector, 3>& m, const Vector& r, Vector& x)
{
    const auto det = [](const std::array<Vector, 3>& a) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
            a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (!std::isfinite(d) || std::fabs(d) < 1e-300)
        return false;
    for (int c = 0; c < 3; ++c) {
        std::array<Vector, 3> replaced = m;
        for (int row = 0; row < 3; ++row)
            replaced[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = r[static_cast<std::size_t>(row)];
        x[static_cast<std::size_t>(c)] = det(replaced) / d;
    }
    return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
}

// The Levenberg-Marquardt step: (J^T J + damping * max diag(J^T J) I) delta
// = J^T residual. Without damping it is the Newton step; with more it turns
// toward the steepest descent, which brings the image closer also where the
// table folds and the Newton step does not.
bool Step(const std::array<Vector, 3>& jacobian, const Vector& residual, double damping, Vector& delta)
{
    if (damping == 0)
        return SolveLinear(jacobian, residual, delta);
    std::array<Vector, 3> normal{};
    Vector gradient{};
    double largest = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j)
            for (std::size_t k = 0; k < 3; ++k)
                normal[i][j] += jacobian[k][i] * jacobian[k][j];
        for (std::size_t k = 0; k < 3; ++k)
            gradient[i] += jacobian[k][i] * residual[k];
        largest = std::max(largest, normal[i][i]);
    }
    for (std::size_t i = 0; i < 3; ++i)
        normal[i][i] += damping * largest;
    return SolveLinear(normal, gradient, delta);
}

// How far an RGB lies beyond 0..1 in its farthest channel; negative inside,
// by its distance from the nearest bound.
double Beyond(const Vector& rgb)
{
    double beyond = -1;
    for (double channel : rgb)
        beyond = std::max({beyond, -channel, channel - 1});
    return beyond;
}

double RangeStart(Rgb rgb) { return -Beyond(Of(rgb)); }

}  // namespace

XyzColour TableInversion::Extended(const Vector& rgb) const
{
    const Vector inside = {Clamp01(rgb[0]), Clamp01(rgb[1]), Clamp01(rgb[2])};
    Vector image = Of(model_.Forward(ToRgb(inside)));
    for (std::size_t c = 0; c < 3; ++c) {
        if (rgb[c] == inside[c])
            continue;
        // The slope over the last ExtensionStep of the range, continued.
        Vector back = inside;
        back[c] += inside[c] == 0 ? ExtensionStep : -ExtensionStep;
        const Vector there = Of(model_.Forward(ToRgb(back)));
        const double t = (rgb[c] - inside[c]) / (inside[c] - back[c]);
        for (std::size_t row = 0; row < 3; ++row)
            image[row] += t * (image[row] - there[row]);
    }
    return {image[0], image[1], image[2]};
}

std::array<std::array<double, 3>, 3> TableInversion::Jacobian(const Vector& at, XyzColour image, double h) const
{
    std::array<Vector, 3> jacobian{};  // rows X, Y, Z; columns r, g, b
    const Vector here = Of(image);
    for (std::size_t c = 0; c < 3; ++c) {
        // One-sided, toward the middle of the device range.
        Vector moved = at;
        const double step = at[c] < 0.5 ? h : -h;
        moved[c] += step;
        const Vector there = Of(Extended(moved));
        for (std::size_t row = 0; row < 3; ++row)
            jacobian[row][c] = (there[row] - here[row]) / step;
    }
    return jacobian;
}

// Damped Newton on the forward model, continued linearly beyond the device
// range so that a colour outside the gamut has a solution too, outside
// 0..1: the Newton step of the model's Jacobian, halved until the image
// comes closer. It ends when the image is within the tolerance, or when no
// step brings it closer (the table folds there).
bool TableInversion::Solve(XyzColour target, Rgb start, std::array<double, 3>& rgb) const
{
    const Vector goal = Of(target);
    Vector at = Of(start);
    XyzColour image = Extended(at);
    int slowSteps = 0;
    for (int step = 0; step < MaxSteps; ++step) {
        if (Close(image, target)) {
            rgb = at;
            return true;
        }
        const Vector here = Of(image);
        const Vector residual = {goal[0] - here[0], goal[1] - here[1], goal[2] - here[2]};
        const double before = Distance(here, goal);
        bool closer = false;
        for (int attempt = 0; attempt < Attempts && !closer; ++attempt) {
            Vector delta{};
            if (!Step(Jacobian(at, image, JacobianSteps[attempt % 3]), residual, Damping[attempt / 3], delta))
                continue;
            double scale = 1;
            for (int halving = 0; halving < MaxHalvings && !closer; ++halving, scale /= 2) {
                const Vector next = {at[0] + scale * delta[0], at[1] + scale * delta[1], at[2] + scale * delta[2]};
                const XyzColour nextImage = Extended(next);
                if (Distance(Of(nextImage), goal) < before) {
                    at = next;
                    image = nextImage;
                    closer = true;
                }
            }
        }
        if (!closer)
            break;
        // Newton's method on a table that is linear piecewise converges
        // at once; one that only creeps is in a fold and gives up soon.
        slowSteps = Distance(Of(image), goal) > SlowProgress * before ? slowSteps + 1 : 0;
        if (slowSteps >= MaxSlowSteps)
            break;
    }
    if (Close(image, target)) {
        rgb = at;
        return true;
    }
    return false;
}

bool TableInversion::Exact(XyzColour target, Rgb& rgb) const
{
    for (const Rgb& candidate : model_.Preimages(target)) {
        if (Close(model_.Forward(candidate), target)) {
            rgb = candidate;
            return true;
        }
        // The curves around the table are inverted to the doubles' rounding;
        // a Newton step from inside the right tetrahedron takes up the rest.
        Vector polished{};
        if (Solve(target, candidate, polished) && Beyond(polished) <= RangeTolerance) {
            rgb = {Clamp01(polished[0]), Clamp01(polished[1]), Clamp01(polished[2])};
            return true;
        }
    }
    return false;
}

bool TableInversion::Find(XyzColour target, Rgb start, std::array<double, 3>& rgb) const
{
    const bool solved = Solve(target, start, rgb);
    if (solved && Beyond(rgb) <= RangeTolerance) {
        // Put on the range, it must still show the colour: a channel a
        // little beyond it may have been needed on a steep part.
        const Rgb inside = {Clamp01(rgb[0]), Clamp01(rgb[1]), Clamp01(rgb[2])};
        if (Close(model_.Forward(inside), target)) {
            rgb = Of(inside);
            return true;
        }
    }
    // Newton ended above its tolerance, or outside the range where the table
    // may fold back in: the exact search decides, so that the answer never
    // depends on where the search started.
    Rgb exact{};
    if (Exact(target, exact)) {
        rgb = Of(exact);
        return true;
    }
    return solved;
}

bool TableInversion::Reaches(XyzColour target, Rgb start, Rgb& rgb) const
{
    Vector found{};
    if (!Find(target, start, found) || !(Beyond(found) <= RangeTolerance))
        return false;
    rgb = {Clamp01(found[0]), Clamp01(found[1]), Clamp01(found[2])};
    return true;
}

// The nearest colour the monitor shows, in this sense: the chromaticity
// moves toward the white along its hue line (the straight line from the
// white's chromaticity through the colour's, in u'v' as in xy), at the
// colour's own luminance, to the last point the monitor reaches; that keeps
// the dominant wavelength and the luminance and gives up only purity. The
// white at that luminance must itself be reachable: when it is not (a
// colour brighter than the white, or darker than the monitor's black at the
// white's chromaticity) the luminance moves first, to the nearest one at
// which the white is, and the hue line is taken there. Mixtures of two
// colours of equal Y lie at that Y on the straight line between their
// chromaticities, so the line is the XYZ segment white + s (colour - white),
// searched by bisection on s for the last reachable point.
Conversion TableInversion::Show(XyzColour target, double luminance, Rgb start) const
{
    const Rgb shown = Nearest(target, luminance, start);
    // Clipped exactly when the RGB does not show the colour, however it was
    // found.
    return {shown, !Close(model_.Forward(shown), target)};
}

Rgb TableInversion::Nearest(XyzColour target, double luminance, Rgb start) const
{
    Rgb rgb{};
    if (Reaches(target, start, rgb))
        return rgb;

    const XyzColour white = model_.Forward({1, 1, 1});
    const auto whiteAt = [&](double Y) { return XyzColour{white.X * Y / white.Y, Y, white.Z * Y / white.Y}; };
    const Rgb grey = {0.5, 0.5, 0.5};

    double kept = luminance;
    Rgb near{};
    if (!(luminance > 0) || luminance >= white.Y) {
        kept = white.Y;
        near = {1, 1, 1};
    } else if (!Reaches(whiteAt(luminance), grey, near)) {
        // Darker than the darkest white the monitor shows: the lowest
        // luminance at which it shows the white, by bisection.
        double low = luminance, high = white.Y;
        near = {1, 1, 1};
        for (int i = 0; i < LineSteps; ++i) {
            const double middle = 0.5 * (low + high);
            Rgb found{};
            if (Reaches(whiteAt(middle), near, found)) {
                high = middle;
                near = found;
            } else {
                low = middle;
            }
        }
        kept = high;
    }
    const double scale = kept / luminance;
    const XyzColour colour =
        luminance > 0 ? XyzColour{target.X * scale, target.Y * scale, target.Z * scale} : whiteAt(kept);
    const XyzColour from = whiteAt(kept);
    if (Reaches(colour, near, rgb))
        return rgb;

    // The last reachable point by regula falsi (the Illinois variant) on how
    // far the RGB of a point of the line lies beyond 0..1, which is negative
    // inside and crosses 0 at the gamut's surface; a bisection step where
    // the search finds no RGB.
    const auto pointAt = [&](double s) {
        return XyzColour{
            from.X + s * (colour.X - from.X), from.Y + s * (colour.Y - from.Y), from.Z + s * (colour.Z - from.Z)};
    };
    double low = 0, high = 1;
    double lowBeyond = -RangeStart(near), highBeyond = 0;
    Vector last = Of(near);
    {
        Vector found{};
        highBeyond = Find(colour, near, found) ? Beyond(found) : 1.0;
    }
    int side = 0;
    for (int i = 0; i < LineSteps && high - low > LineResolution; ++i) {
        double s = low + (high - low) * lowBeyond / (lowBeyond - highBeyond);
        if (!(s > low && s < high))
            s = 0.5 * (low + high);
        Vector found{};
        const bool solved = Find(pointAt(s), ToRgb(last), found);
        const double beyond = solved ? Beyond(found) : 1.0;
        if (solved && beyond <= RangeTolerance) {
            low = s;
            lowBeyond = std::min(beyond, -0.0);
            last = found;
            if (beyond >= -RangeTolerance)
                break;  // on the surface
            if (side == -1)
                highBeyond /= 2;
            side = -1;
        } else {
            high = s;
            highBeyond = solved ? beyond : std::max(highBeyond, 1.0);
            if (side == 1)
                lowBeyond /= 2;
            side = 1;
        }
    }
    // On the surface: a channel within SurfaceSnap of a bound is put on it.
    for (double& channel : last)
        channel = channel < SurfaceSnap ? 0.0 : (channel > 1 - SurfaceSnap ? 1.0 : channel);
    return ToRgb(last);
}

bool TableInversion::Check(std::string& error) const
{
    // The corners and an interior grid: a table with a NaN, or one that
    // folds so that Newton's method cannot find a colour it shows, cannot be
    // inverted.
    constexpr int Points = 7;
    for (int r = 0; r <= Points; ++r)
        for (int g = 0; g <= Points; ++g)
            for (int b = 0; b <= Points; ++b) {
                const Rgb rgb = {double(r) / Points, double(g) / Points, double(b) / Points};
                const XyzColour image = model_.Forward(rgb);
                if (!std::isfinite(image.X) || !std::isfinite(image.Y) || !std::isfinite(image.Z)) {
                    error = "gives a value that is not a number from its forward table";
                    return false;
                }
            }
    // A colour inside the gamut that neither search finds again cannot be
    // shown. Regions that the table flattens or folds are not refused: a
    // colour there is found at another RGB of the same colour, or shown at
    // the nearest one the monitor reaches and flagged as a clip is. A table
    // flat over most of the range is: its gamut has no volume there, the
    // channels do not each move the colour their own way.
    int interior = 0, flat = 0;
    std::string firstFlat;
    const auto where = [](Rgb rgb) {
        return "RGB " + std::to_string(rgb.r) + ", " + std::to_string(rgb.g) + ", " + std::to_string(rgb.b);
    };
    for (int r = 1; r < Points; ++r)
        for (int g = 1; g < Points; ++g)
            for (int b = 1; b < Points; ++b) {
                const Rgb rgb = {double(r) / Points, double(g) / Points, double(b) / Points};
                const XyzColour image = model_.Forward(rgb);
                Rgb found{};
                if (!Reaches(image, {0.5, 0.5, 0.5}, found)) {
                    error = "has a forward table that cannot be inverted: the colour it gives at " + where(rgb) +
                        " (PCS XYZ " + std::to_string(image.X) + ", " + std::to_string(image.Y) + ", " +
                        std::to_string(image.Z) + ") is found at no RGB";
                    return false;
                }
                ++interior;
                if (!Exact(image, found)) {
                    ++flat;
                    if (firstFlat.empty())
                        firstFlat = where(rgb);
                }
            }
    if (2 * flat > interior) {
        error =
            "has a forward table that is not monotone enough to be inverted: it is flat (its colours have no "
            "unique RGB) at " +
            std::to_string(flat) + " of " + std::to_string(interior) + " RGB of an interior grid, the first at " +
            firstFlat;
        return false;
    }
    return true;
}

}  // namespace vsgv8
