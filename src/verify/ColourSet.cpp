#include "verify/ColourSet.h"

#include "verify/DisplayInverse.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <stdexcept>

namespace chromamatch {

namespace {

constexpr int Directions = 6;
constexpr double InsideFractions[] = {1.0 / 3.0, 2.0 / 3.0};
constexpr double NearEdgeFraction = 0.95;
constexpr double OutsideFraction = 1.3;
constexpr int OutsideDirections[] = {0, 3};  // 0 and 180 degrees
constexpr double EdgeResolution = 1e-5;
// Farther than any display's gamut reaches from a white in (u', v').
constexpr double FarthestEdge = 0.5;

UvY Along(const UvY& white, double degrees, double distance)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {white.u + distance * std::cos(radians), white.v + distance * std::sin(radians), white.luminance};
}

double EdgeDistance(VerifyDisplay& display, const UvY& white, double degrees)
{
    double inside = 0;
    double outside = FarthestEdge;
    while (outside - inside > EdgeResolution) {
        const double middle = 0.5 * (inside + outside);
        const UvY colour = Along(white, degrees, middle);
        const bool shown = colour.u > 0 && colour.v > 0 && !display.Convert(XyYOfUvY(colour)).clipped;
        (shown ? inside : outside) = middle;
    }
    return inside;
}

TestColour Requested(VerifyDisplay& display, std::string name, ColourKind kind, const UvY& colour)
{
    TestColour test{std::move(name), kind, XyYOfUvY(colour), colour, {}};
    test.shown = display.Convert(test.request);
    return test;
}

// The colour the display shows for a clipped request could not be found:
// judging the readings against the request itself would blame the display
// for the clip.
std::string NoTarget(const TestColour& test)
{
    return "the colour the display shows for " + test.name +
        " (outside its gamut) cannot be found, so it cannot be judged";
}

// A start for the search of a clipped colour's shown colour: on the line
// from the white to the request, the farthest point of halving steps that
// the display shows unclipped.
XyY InsideStart(VerifyDisplay& display, const UvY& white, const UvY& request)
{
    double t = 0.5;
    for (int step = 0; step < 30; ++step, t /= 2) {
        const UvY point{white.u + t * (request.u - white.u), white.v + t * (request.v - white.v), request.luminance};
        if (!display.Convert(XyYOfUvY(point)).clipped)
            return XyYOfUvY(point);
    }
    return XyYOfUvY({white.u, white.v, request.luminance});
}

std::string DirectionName(int degrees, double fraction)
{
    char name[32];
    std::snprintf(name, sizeof name, "dir%03d-%.2f", degrees, fraction);
    return name;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (const char c : line) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else if (c != '\r' && c != ' ' && c != '\t' && c != '"') {
            field.push_back(c);
        }
    }
    fields.push_back(field);
    return fields;
}

double Number(const std::string& text, int line)
{
    double value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw std::invalid_argument("line " + std::to_string(line) + ": \"" + text + "\" is not a number");
    return value;
}

}  // namespace

const char* ColourKindName(ColourKind kind)
{
    switch (kind) {
    case ColourKind::ReferenceWhite:
        return "reference white";
    case ColourKind::Inside:
        return "inside";
    case ColourKind::NearEdge:
        return "near edge";
    case ColourKind::Outside:
        return "outside";
    case ColourKind::FullWhite:
        return "full white";
    case ColourKind::Given:
        break;
    }
    return "given";
}

std::vector<TestColour> StandardColourSet(VerifyDisplay& display, const UvY& white)
{
    std::vector<TestColour> set;
    set.push_back(Requested(display, "white", ColourKind::ReferenceWhite, white));
    double edges[Directions];
    for (int d = 0; d < Directions; ++d) {
        const int degrees = d * 360 / Directions;
        edges[d] = EdgeDistance(display, white, degrees);
        for (const double fraction : InsideFractions)
            set.push_back(Requested(display, DirectionName(degrees, fraction), ColourKind::Inside,
                Along(white, degrees, fraction * edges[d])));
        set.push_back(Requested(display, DirectionName(degrees, NearEdgeFraction), ColourKind::NearEdge,
            Along(white, degrees, NearEdgeFraction * edges[d])));
    }
    for (const int d : OutsideDirections) {
        const int degrees = d * 360 / Directions;
        TestColour outside = Requested(display, DirectionName(degrees, OutsideFraction), ColourKind::Outside,
            Along(white, degrees, OutsideFraction * edges[d]));
        // Judged against what the program says it shows once clipped,
        // found from a start well inside the gamut in that direction.
        const XyY inside = XyYOfUvY(Along(white, degrees, InsideFractions[1] * edges[d]));
        const auto shown = ColourOfRgb(display, outside.shown, inside);
        if (!shown)
            throw std::runtime_error(NoTarget(outside));
        outside.target = UvYOfXyY(*shown);
        set.push_back(outside);
    }
    // RGB (1, 1, 1): reached through greys of rising level, each found
    // from the one before, from the reference white's chromaticity at a
    // luminance well inside the gamut: a start at the corner of the gamut
    // would have no room for its steps.
    std::optional<XyY> grey = XyYOfUvY({white.u, white.v, 0.1 * display.WhiteLuminance()});
    double previousLevel = 0;
    for (const double level : {0.3, 0.6, 0.85, 1.0}) {
        if (previousLevel > 0)
            grey->luminance *= 0.98 * std::pow(level / previousLevel, 2.2);
        grey = ColourOfRgb(display, {level, level, level, false}, *grey);
        if (!grey)
            break;
        previousLevel = level;
    }
    if (grey) {
        const XyY fullWhite{grey->x, grey->y, display.WhiteLuminance()};
        TestColour test{"full-white", ColourKind::FullWhite, fullWhite, UvYOfXyY(fullWhite), {}};
        test.shown = display.Convert(fullWhite);
        set.push_back(test);
    }
    return set;
}

std::vector<TestColour> ReadColourSet(std::istream& csv, double luminance, VerifyDisplay& display, const UvY& white)
{
    std::string line;
    if (!std::getline(csv, line))
        throw std::invalid_argument("the colour set is empty");
    const std::vector<std::string> header = Fields(line);
    int u = -1, v = -1, y = -1, name = -1;
    for (int i = 0; i < static_cast<int>(header.size()); ++i) {
        const std::string& h = header[i];
        if (h == "u" || h == "u'")
            u = i;
        else if (h == "v" || h == "v'")
            v = i;
        else if (h == "Y")
            y = i;
        else if (h == "name")
            name = i;
    }
    if (u < 0 || v < 0)
        throw std::invalid_argument("line 1: the header must name the columns u and v");
    std::vector<TestColour> set;
    for (int number = 2; std::getline(csv, line); ++number) {
        if (Fields(line) == std::vector<std::string>{""})
            continue;
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() != header.size())
            throw std::invalid_argument("line " + std::to_string(number) + " has " + std::to_string(fields.size()) +
                " fields, the header " + std::to_string(header.size()));
        UvY colour{Number(fields[u], number), Number(fields[v], number), luminance};
        if (y >= 0 && !fields[y].empty())
            colour.luminance = Number(fields[y], number);
        if (!(colour.u > 0 && colour.v > 0 && colour.luminance > 0))
            throw std::invalid_argument("line " + std::to_string(number) + ": u, v and Y must be above zero");
        const std::string label =
            name >= 0 && !fields[name].empty() ? fields[name] : "given-" + std::to_string(set.size() + 1);
        TestColour test = Requested(display, label, ColourKind::Given, colour);
        if (test.shown.clipped) {
            // Searched from inside the gamut toward the request: at the
            // request itself, outside, the conversion is flat.
            const auto shown = ColourOfRgb(display, test.shown, InsideStart(display, white, colour));
            if (!shown)
                throw std::invalid_argument("line " + std::to_string(number) + ": " + NoTarget(test));
            test.target = UvYOfXyY(*shown);
        }
        set.push_back(test);
    }
    if (set.empty())
        throw std::invalid_argument("the colour set holds no colour");
    return set;
}

}  // namespace chromamatch
