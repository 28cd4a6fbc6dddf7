// Start-up of the real program, from exec to its full-screen control window
// mapped on an X server, beside a bare Qt program that maps a full-screen
// window and a small one (BareTwoWindows) in the same run. Each iteration
// starts the baseline and then the program, so that both see the same load
// of the machine; the counters are medians over the iterations.
//
// The program sounds its 50 ms start cue before it shows its window (as a
// silent pause of the same length where there is no sound device), which
// no faster start-up can shorten: `ratio` is the program's time over the
// baseline's plus those 50 ms.
//
// The server is a private Xvfb at 1024x768, 24 bits, started here; without
// Xvfb the benchmark stops with an error.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace chromamatch {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double StartCueMilliseconds = 50;
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

// A private Xvfb for the whole run; its display number comes from
// -displayfd, so runs side by side never share one.
class VirtualScreen {
public:
    VirtualScreen()
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipeEnds[0]);
            const std::string fd = std::to_string(pipeEnds[1]);
            const std::string screen = std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
                screen.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        std::string number;
        char c = 0;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeEnds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start");
        display_ = ":" + number;
    }
    ~VirtualScreen()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

const VirtualScreen& Screen()
{
    static const VirtualScreen screen;
    return screen;
}

// Time from fork and exec of `program` in `folder` to the map of a window
// that covers the screen; the program is killed then.
Milliseconds TimeToFullScreenMapped(
    const char* program, const std::string& folder, const std::vector<std::string>& environment)
{
    xcb_connection_t* connection = xcb_connect(Screen().Display().c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0)
        throw std::runtime_error("cannot connect to Xvfb");
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> closer(connection, xcb_disconnect);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Without a window manager the programs' top-level windows are the
    // root's children, so their maps come to the root's substructure.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        // The programs' notes (no sound device, ...) would bury the table.
        if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::setenv("DISPLAY", Screen().Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        for (const std::string& assignment : environment)
            ::putenv(const_cast<char*>(assignment.c_str()));
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Clock::time_point mapped{};
    bool ended = false;
    // A program that ends, or maps nothing within 30 s, stops the benchmark.
    while (mapped == Clock::time_point{} && !ended && Clock::now() - start < std::chrono::seconds(30)) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            if (xcb_connection_has_error(connection) != 0)
                break;
            pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&wait, 1, 100);
            ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, map->window), nullptr);
            if (geometry != nullptr && geometry->width == ScreenWidth && geometry->height == ScreenHeight)
                mapped = Clock::now();
            free(geometry);
        }
        free(event);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    if (mapped == Clock::time_point{})
        throw std::runtime_error(std::string(program) + " mapped no full-screen window");
    return mapped - start;
}

// The program timed: the one built beside this benchmark, or another build
// of it named by CHROMAMATCH_STARTUP_PROGRAM, to compare two builds.
const char* Program()
{
    const char* chosen = std::getenv("CHROMAMATCH_STARTUP_PROGRAM");
    return chosen != nullptr && *chosen != '\0' ? chosen : CHROMAMATCH_PROGRAM;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void StartUp(benchmark::State& state, const char* dither)
{
    // The journal and the reports go to a folder of this run, removed after.
    std::string folder = (std::filesystem::temp_directory_path() / "chromamatch-startup-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::vector<std::string> environment = {
        "CHROMAMATCH_JOURNAL_DIR=" + folder,
        std::string("CHROMAMATCH_STIMULUS_DITHER=") + dither,
        // Labels given, so no dialog asks for them before the window.
        "CHROMAMATCH_OBSERVER=benchmark",
    };
    std::vector<double> baseline;
    std::vector<double> program;
    std::vector<double> ratios;
    try {
        for (auto _ : state) {
            const double bare = TimeToFullScreenMapped(BARE_TWO_WINDOWS, folder, {}).count();
            const double full = TimeToFullScreenMapped(Program(), folder, environment).count();
            state.SetIterationTime(full / 1000);
            baseline.push_back(bare);
            program.push_back(full);
            ratios.push_back(full / (bare + StartCueMilliseconds));
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (ratios.empty())
        return;
    state.counters["baseline_ms"] = Median(baseline);
    state.counters["program_ms"] = Median(program);
    state.counters["ratio"] = Median(ratios);
}

void BM_StartUpDitherSpatial(benchmark::State& state) { StartUp(state, "spatial"); }
void BM_StartUpDitherOff(benchmark::State& state) { StartUp(state, "off"); }

BENCHMARK(BM_StartUpDitherSpatial)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpDitherOff)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace chromamatch

BENCHMARK_MAIN();
