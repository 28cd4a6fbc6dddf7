// A stand-in for ArgyllCMS's spotread, for tests without an instrument. It
// takes spotread's arguments, prints its prompts and result lines, reads one
// key per reading from a terminal in raw mode (or from a pipe with
// ARGYLL_NOT_INTERACTIVE set), and "measures" the pixels that the X server
// shows under its aperture at the centre of the stimulus window, through a
// true monitor model that is not the program's profile.
//
// Its own settings, all optional, from the environment:
//   STANDIN_SPOTREAD_FAULTS     comma-separated: no-instrument, hang-start,
//                               hang-usage, calibrate (at the start),
//                               calibrate-at:K, misread:K, misread-always,
//                               fatal:K, crash:K, hang:K, deaf-hang:K (also
//                               ignores SIGTERM); K counts readings from 1
//   STANDIN_SPOTREAD_NOISE      relative SD of each of X, Y, Z per reading
//   STANDIN_SPOTREAD_DRIFT      relative change of the light per reading
//   STANDIN_SPOTREAD_WHITE      the true white luminance, cd/m2 (80)
//   STANDIN_SPOTREAD_GAIN       the true channels' gains "r,g,b" (1,1,1)
//   STANDIN_SPOTREAD_DELAY      seconds one reading takes (0.02)
//   STANDIN_SPOTREAD_WINDOW     the title of the window to read ("Stimulus")
//   STANDIN_SPOTREAD_FIXED      "X,Y,Z": read this instead of the screen
//   STANDIN_SPOTREAD_PIDFILE    a file to write the process id to
//   STANDIN_SPOTREAD_SEED       the noise's seed
#include <xcb/xcb.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Settings {
    std::vector<std::string> faults;
    double noise = 0;
    double drift = 0;
    double white = 80;
    std::array<double, 3> gain{1, 1, 1};
    double delay = 0.02;
    std::string window = "Stimulus";
    std::optional<std::array<double, 3>> fixed;
    unsigned seed = 1;
};

const char* Variable(const char* name) { return std::getenv(name); }

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

Settings ReadSettings()
{
    Settings s;
    if (const char* v = Variable("STANDIN_SPOTREAD_FAULTS"))
        s.faults = Split(v);
    if (const char* v = Variable("STANDIN_SPOTREAD_NOISE"))
        s.noise = std::atof(v);
    if (const char* v = Variable("STANDIN_SPOTREAD_DRIFT"))
        s.drift = std::atof(v);
    if (const char* v = Variable("STANDIN_SPOTREAD_WHITE"))
        s.white = std::atof(v);
    if (const char* v = Variable("STANDIN_SPOTREAD_GAIN")) {
        const auto parts = Split(v);
        for (std::size_t i = 0; i < 3 && i < parts.size(); ++i)
            s.gain[i] = std::atof(parts[i].c_str());
    }
    if (const char* v = Variable("STANDIN_SPOTREAD_DELAY"))
        s.delay = std::atof(v);
    if (const char* v = Variable("STANDIN_SPOTREAD_WINDOW"))
        s.window = v;
    if (const char* v = Variable("STANDIN_SPOTREAD_FIXED")) {
        const auto parts = Split(v);
        if (parts.size() == 3)
            s.fixed = std::array<double, 3>{
                std::atof(parts[0].c_str()), std::atof(parts[1].c_str()), std::atof(parts[2].c_str())};
    }
    if (const char* v = Variable("STANDIN_SPOTREAD_SEED"))
        s.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
    return s;
}

bool Has(const Settings& s, const std::string& fault)
{
    for (const std::string& f : s.faults)
        if (f == fault)
            return true;
    return false;
}

// The reading that a fault of the form "name:K" names, 0 when none.
int At(const Settings& s, const std::string& fault)
{
    for (const std::string& f : s.faults)
        if (f.rfind(fault + ":", 0) == 0)
            return std::atoi(f.c_str() + fault.size() + 1);
    return 0;
}

void Print(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

[[noreturn]] void HangForever()
{
    for (;;)
        pause();
}

// ---- the terminal ----

termios savedTerminal;
bool rawTerminal = false;

void RestoreTerminal()
{
    if (rawTerminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

// spotread reads its keys from the console in raw mode, set at once
// (TCSANOW): no line editing, no echo, no signals from keys. Output
// processing stays as it was, so a "\n" reaches a pseudo-terminal's reader
// as CR LF.
void RawTerminal()
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        return;
    termios raw = savedTerminal;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
        rawTerminal = true;
        std::atexit(RestoreTerminal);
    }
}

// One key; with ARGYLL_NOT_INTERACTIVE the keys come down a pipe, one a
// line. End of input is Q.
char Key()
{
    const bool piped = Variable("ARGYLL_NOT_INTERACTIVE") != nullptr;
    for (;;) {
        char c = 0;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got <= 0)
            return 'q';
        if (piped && (c == '\n' || c == '\r'))
            continue;
        return c;
    }
}

bool Quits(char key) { return key == 0x1b || key == 'q' || key == 'Q' || key == 0x03; }

// ---- the true monitor ----

// The monitor's true primaries, near sRGB's but not on them (CIE 1931 x, y),
// its D65 white, and the sRGB transfer curve (IEC 61966-2-1).
constexpr double Primaries[3][2] = {{0.6412, 0.3297}, {0.2996, 0.5994}, {0.1497, 0.0604}};
constexpr double WhiteXy[2] = {0.3127, 0.3290};

double Linear(double level) { return level <= 0.04045 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4); }

// RGB (linear, 0..1) to XYZ with the white at Y = 1.
std::array<std::array<double, 3>, 3> TrueMatrix()
{
    double p[3][3];
    for (int i = 0; i < 3; ++i) {
        const double x = Primaries[i][0], y = Primaries[i][1];
        p[0][i] = x / y;
        p[1][i] = 1;
        p[2][i] = (1 - x - y) / y;
    }
    const double w[3] = {WhiteXy[0] / WhiteXy[1], 1, (1 - WhiteXy[0] - WhiteXy[1]) / WhiteXy[1]};
    // Solve p * s = w for the primaries' scales (Cramer's rule).
    auto det = [](double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
            m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(p);
    std::array<std::array<double, 3>, 3> m{};
    for (int i = 0; i < 3; ++i) {
        double q[3][3];
        std::memcpy(q, p, sizeof q);
        for (int r = 0; r < 3; ++r)
            q[r][i] = w[r];
        const double scale = det(q) / d;
        for (int r = 0; r < 3; ++r)
            m[r][i] = p[r][i] * scale;
    }
    return m;
}

// The mean light of the window's pixels under the aperture: a disc of
// 8 pixels' radius at the window's centre, XYZ in cd/m2.
std::optional<std::array<double, 3>> MeasureScreen(const Settings& s, std::string& why)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        why = "no display";
        return std::nullopt;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    std::optional<std::array<double, 3>> light;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    why = "no window \"" + s.window + "\" is shown";
    for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !light; ++i) {
        const xcb_window_t window = xcb_query_tree_children(tree)[i];
        xcb_get_property_reply_t* name = xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        const bool match = name &&
            std::string(static_cast<const char*>(xcb_get_property_value(name)),
                static_cast<std::size_t>(xcb_get_property_value_length(name))) == s.window;
        std::free(name);
        if (!match)
            continue;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            continue;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (!geometry)
            continue;
        constexpr int Radius = 8;
        const int cx = geometry->width / 2, cy = geometry->height / 2;
        std::free(geometry);
        xcb_get_image_reply_t* image = xcb_get_image_reply(connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(cx - Radius),
                static_cast<int16_t>(cy - Radius), 2 * Radius, 2 * Radius, ~0u),
            nullptr);
        if (!image) {
            why = "the window's pixels cannot be read";
            continue;
        }
        // 24-bit visuals: 32 bits a pixel, blue in the lowest byte.
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const auto m = TrueMatrix();
        std::array<double, 3> sum{};
        int count = 0;
        for (int row = 0; row < 2 * Radius; ++row)
            for (int column = 0; column < 2 * Radius; ++column) {
                const double dx = column + 0.5 - Radius, dy = row + 0.5 - Radius;
                if (dx * dx + dy * dy > Radius * Radius)
                    continue;
                const std::uint32_t p = pixels[row * 2 * Radius + column];
                const double rgb[3] = {s.gain[0] * Linear(((p >> 16) & 0xff) / 255.0),
                    s.gain[1] * Linear(((p >> 8) & 0xff) / 255.0), s.gain[2] * Linear((p & 0xff) / 255.0)};
                for (int r = 0; r < 3; ++r)
                    sum[r] += s.white * (m[r][0] * rgb[0] + m[r][1] * rgb[1] + m[r][2] * rgb[2]);
                ++count;
            }
        std::free(image);
        for (double& v : sum)
            v /= count;
        light = sum;
    }
    std::free(tree);
    xcb_disconnect(connection);
    return light;
}

void Usage()
{
    Print(
        "Measure spot values, Version 2.3.1 (stand-in)\n"
        "Author: stand-in for the tests, no instrument\n"
        "usage: spotread [-options] [logfile]\n"
        " -v                   Verbose mode\n"
        " -c listno            Set instrument port from the following list (default 1)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const Settings s = ReadSettings();
    if (const char* pidFile = Variable("STANDIN_SPOTREAD_PIDFILE"))
        std::ofstream(pidFile) << getpid() << "\n";

    bool verbose = false, uv = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-?" || a == "-h" || a == "--help") {
            Usage();
            // The real one lists the ports next, which can block on serial ones.
            if (Has(s, "hang-usage"))
                HangForever();
            return 1;
        }
        if (a == "-v")
            verbose = true;
        else if (a == "-u")
            uv = true;
        else if (a == "-y" || a == "-c" || a == "-X") {
            if (++i >= argc) {
                Usage();
                return 1;
            }
            if (a == "-X" && !std::ifstream(argv[i])) {
                Print(std::string("spotread: Error - Reading CCMX/CCSS File '") + argv[i] + "' failed\n");
                return 1;
            }
        } else if (a == "-O") {
            Print("spotread: Error - the stand-in does not do -O\n");
            return 1;
        }
    }
    if (Has(s, "hang-start"))
        HangForever();
    if (Has(s, "no-instrument")) {
        Print("No instrument at port 1\n");
        return 1;
    }
    RawTerminal();
    if (verbose)
        Print(
            "Connecting to the instrument ..\n"
            "Product Name:      Stand-in colorimeter\n"
            "Serial Number:     SI-0042\n"
            "Firmware Version:  1.07\n");

    auto calibrate = [&]() {
        Print(
            "\nSpot read needs a calibration before continuing\n"
            "Place cap on the instrument, or place on a dark surface,\n"
            " and then hit any key to continue,\n"
            " or hit Esc or Q to abort: ");
        if (Quits(Key())) {
            Print("\nSpot read got abort or error from calibration\n");
            std::exit(1);
        }
        Print("\nCalibration complete\n");
    };
    if (Has(s, "calibrate"))
        calibrate();

    std::mt19937 random(s.seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    bool misreadDone = false;
    for (int reading = 1;;) {
        Print(
            "\nPlace instrument on spot to be measured,\n"
            "and hit [A-Z] to change mode, or\n"
            "Hit ESC or Q to exit, any other key to take a reading: ");
        if (Quits(Key()))
            return 0;
        std::this_thread::sleep_for(std::chrono::duration<double>(s.delay));
        if (At(s, "hang") == reading)
            HangForever();
        if (At(s, "deaf-hang") == reading) {
            signal(SIGTERM, SIG_IGN);
            HangForever();
        }
        if (At(s, "crash") == reading)
            std::abort();
        if (At(s, "fatal") == reading) {
            Print("\nGot fatal error 'Communications failure' (stand-in)\n");
            return 1;
        }
        if (At(s, "calibrate-at") == reading && !misreadDone) {
            misreadDone = true;
            Print("\nSpot read failed because instruments needs calibration.\n");
            calibrate();
            continue;
        }
        if (Has(s, "misread-always") || (At(s, "misread") == reading && !misreadDone)) {
            misreadDone = true;
            Print("\nSpot read failed due to misread (Reading is inconsistent)\n");
            continue;
        }
        std::array<double, 3> xyz{};
        if (s.fixed) {
            xyz = *s.fixed;
        } else {
            std::string why;
            const auto light = MeasureScreen(s, why);
            if (!light) {
                Print("\nSpot read failed due to misread (stand-in: " + why + ")\n");
                continue;
            }
            xyz = *light;
        }
        const double drift = 1.0 + s.drift * (reading - 1);
        for (double& v : xyz)
            v *= drift * (1.0 + s.noise * normal(random));
        char line[256];
        const double sum = xyz[0] + 15 * xyz[1] + 3 * xyz[2];
        if (uv)
            std::snprintf(line, sizeof line, "\n Result is XYZ: %f %f %f, Yuv: %f %f %f\n\n", xyz[0], xyz[1], xyz[2],
                xyz[1], sum > 0 ? 4 * xyz[0] / sum : 0.0, sum > 0 ? 9 * xyz[1] / sum : 0.0);
        else
            std::snprintf(line, sizeof line, "\n Result is XYZ: %f %f %f, D50 Lab: 0.000000 0.000000 0.000000\n\n",
                xyz[0], xyz[1], xyz[2]);
        Print(line);
        ++reading;
    }
}
