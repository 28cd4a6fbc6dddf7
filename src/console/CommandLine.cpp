#include "console/CommandLine.h"

#include <array>
#include <ostream>
#include <utility>

namespace chromamatch {

const char* const ConsoleUsageLine =
    "Usage: chromamatch [--help | --version | --settings] [--ask] [--observer ID] [--session ID]\n"
    "                  [-platform NAME] [other Qt options]\n";

namespace {

const char* const Help =
    "\n"
    "Chromaticity matching for colour-vision experiments. The observer picks a\n"
    "CIE 1976 (u', v') chromaticity with the mouse on the full-screen control\n"
    "window; it is shown at a fixed luminance as a disc on the stimulus display.\n"
    "A left click records a match; the keypad's + and -, the arrow keys,\n"
    "Backspace and Enter set the reference white and its 32 preset slots;\n"
    "F4 writes data.txt and Alt+F4 writes it and ends the program.\n"
    "\n"
    "Files, in the current working directory:\n"
    "  asvdata.txt   the report, rewritten at every fifth sample\n"
    "  data.txt      the report, rewritten by F4 and before the program ends\n"
    "\n"
    "Settings, each a key of the settings files /etc/xdg/chromamatch/chromamatch.conf\n"
    "(the lab's) and ~/.config/chromamatch/chromamatch.conf (the account's), and\n"
    "an environment variable, which comes first (--settings shows them):\n"
    "  CHROMAMATCH_STIMULUS_OUTPUT   window (default), headless or none\n"
    "  CHROMAMATCH_STIMULUS_SCREEN   the stimulus screen, by number or name\n"
    "  CHROMAMATCH_STIMULUS_PROFILE  the stimulus monitor's ICC profile (RGB)\n"
    "  CHROMAMATCH_STIMULUS_WHITE    the luminance of the monitor's white, cd/m2\n"
    "                                (default 80)\n"
    "  CHROMAMATCH_STIMULUS_DITHER   spatial (default): the disc's mean shows the\n"
    "                                exact colour; off: a uniform nearest level\n"
    "  CHROMAMATCH_JOURNAL_DIR       the folder of the run journals (default\n"
    "                                ~/.local/share/chromamatch/journal)\n"
    "  CHROMAMATCH_OBSERVER          the observer's label (--observer)\n"
    "  CHROMAMATCH_SESSION           the session's label (--session)\n"
    "  CHROMAMATCH_JOURNAL_PERMISSIONS  private (default): journal and record\n"
    "                                0600; group: 0640 in the folder's group\n"
    "  CHROMAMATCH_LANGUAGE          hu (default) or en: the operator screen's\n"
    "                                language; the reports are the same\n"
    "  CHROMAMATCH_LABELS_TAKE_POINTER  yes (default): clicks on the labels'\n"
    "                                text inside the plane record nothing;\n"
    "                                no: they go to the plane\n"
    "  CHROMAMATCH_STIMULUS_SCREEN_MM  the stimulus screen's size in mm, e.g.\n"
    "                                597.7x336.2 (default: the monitor's EDID)\n"
    "  CHROMAMATCH_VIEWING_DISTANCE_MM  from the eyes to the screen, mm: the\n"
    "                                record gives the disc's visual angle\n"
    "  LANG, LC_ALL                  decimal symbol, date and time of the reports\n"
    "\n"
    "Options:\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "  --settings    show each setting in force and where it comes from\n"
    "  --observer ID, --session ID: labels of the run, in its journal's name and\n"
    "                record: 1 to 64 of A-Z a-z 0-9 . _ -\n"
    "  --ask         ask for the labels in a dialog, the last ones offered; also\n"
    "                without an observer when standard input is no terminal (a\n"
    "                launch from the desktop's menu)\n"
    "  -platform NAME, -display NAME, -style NAME, ...: the options of Qt\n"
    "\n"
    "Exit status: 0 the window was closed (or the labels dialog quit); 1 the\n"
    "stimulus device could not be opened, a setting was refused or another copy\n"
    "runs there (the message says why); 2 an argument was refused; 70 a fault\n"
    "of the program (data.txt written first where possible).\n"
    "\n"
    "The manual page chromamatch(1) has the keys and the report in full.\n";

enum class Kind { Flag, WithValue, Joined };

struct ToolkitOption {
    std::string_view name;  // without the leading dash
    Kind kind;
};

// Qt's standard options as Qt 6 takes them out of argv: those of every
// platform, then those of X11 (the xcb platform leaves the rest in argv, where
// RefuseLeftoverArguments finds them). Joined options carry their value after
// "=" in the same argument.
constexpr std::array ToolkitOptions{
    ToolkitOption{"platform", Kind::WithValue},
    ToolkitOption{"platformpluginpath", Kind::WithValue},
    ToolkitOption{"platformtheme", Kind::WithValue},
    ToolkitOption{"plugin", Kind::WithValue},
    ToolkitOption{"qwindowgeometry", Kind::WithValue},
    ToolkitOption{"qwindowicon", Kind::WithValue},
    ToolkitOption{"qwindowtitle", Kind::WithValue},
    ToolkitOption{"style", Kind::WithValue},
    ToolkitOption{"style", Kind::Joined},
    ToolkitOption{"stylesheet", Kind::WithValue},
    ToolkitOption{"stylesheet", Kind::Joined},
    ToolkitOption{"qmljsdebugger", Kind::Joined},
    ToolkitOption{"reverse", Kind::Flag},
    ToolkitOption{"widgetcount", Kind::Flag},
    ToolkitOption{"testability", Kind::Flag},
    ToolkitOption{"display", Kind::WithValue},
    ToolkitOption{"geometry", Kind::WithValue},
    ToolkitOption{"title", Kind::WithValue},
    ToolkitOption{"icon", Kind::WithValue},
    ToolkitOption{"name", Kind::WithValue},
    ToolkitOption{"visual", Kind::WithValue},
    ToolkitOption{"nograb", Kind::Flag},
    ToolkitOption{"dograb", Kind::Flag},
};

// The toolkit option that arg names, if any. Qt accepts each with one or two
// leading dashes.
const ToolkitOption* FindToolkitOption(std::string_view arg)
{
    if (arg.size() < 2 || arg[0] != '-')
        return nullptr;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (const ToolkitOption& option : ToolkitOptions) {
        if (option.kind == Kind::Joined) {
            if (arg.size() > option.name.size() && arg.starts_with(option.name) && arg[option.name.size()] == '=')
                return &option;
        } else if (arg == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// A help that did not reach its reader (chromamatch --help >/dev/full) is a
// failure, so that a script does not take the empty text for the answer.
int Answered(std::ostream& out) { return out.flush() ? 0 : 1; }

int Refuse(std::ostream& err, const std::string& why)
{
    err << "chromamatch: " << why << '\n' << ConsoleUsageLine << "Try 'chromamatch --help' for more information.\n";
    return ConsoleExitUsage;
}

// Takes one of the console's own options at args[i] (and its value), if it
// is one; false when it is not. Throws the refusal's text for a missing value.
bool TakeOwnOption(const std::vector<std::string>& args, std::size_t& i, ConsoleOptions& options)
{
    std::string_view arg = args[i];
    if (arg.size() < 2 || arg[0] != '-')
        return false;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (auto [name, flag] : {std::pair{std::string_view("settings"), &options.listSettings},
             std::pair{std::string_view("ask"), &options.ask}}) {
        if (arg == name) {
            *flag = true;
            options.taken.push_back(i);
            return true;
        }
    }
    for (auto [name, label] : {std::pair{std::string_view("observer"), &options.observer},
             std::pair{std::string_view("session"), &options.session}}) {
        if (arg == name) {
            if (i + 1 == args.size())
                throw std::string("the option " + args[i] + " needs a value");
            options.taken.push_back(i);
            options.taken.push_back(++i);
            *label = args[i];
            return true;
        }
        if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
            options.taken.push_back(i);
            *label = std::string(arg.substr(name.size() + 1));
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::string_view version,
    std::string_view licence, std::ostream& out, std::ostream& err, ConsoleOptions* options)
{
    ConsoleOptions own;
    ConsoleOptions& taken = options != nullptr ? *options : own;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        try {
            if (TakeOwnOption(args, i, taken))
                continue;
        } catch (const std::string& why) {
            return Refuse(err, why);
        }
        if (arg == "--help" || arg == "-h") {
            out << ConsoleUsageLine << Help;
            return Answered(out);
        }
        if (arg == "--version") {
            out << "chromamatch " << version << '\n' << licence;
            return Answered(out);
        }
        const ToolkitOption* option = FindToolkitOption(arg);
        if (option == nullptr)
            return Refuse(err, (arg.size() > 1 && arg[0] == '-' ? "unknown option " : "unexpected argument ") + arg);
        if (option->kind == Kind::WithValue && ++i == args.size())
            return Refuse(err, "the option " + arg + " needs a value");
    }
    return std::nullopt;
}

std::optional<int> RefuseLeftoverArguments(const std::vector<std::string>& args, std::ostream& err)
{
    if (args.empty())
        return std::nullopt;
    return Refuse(err, "the option " + args.front() + " is not one of this platform's");
}

}  // namespace chromamatch
