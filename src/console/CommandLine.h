#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// Exit status of a command line that chromamatch refuses.
inline constexpr int ConsoleExitUsage = 2;
// Exit status of a setting refused at start-up (file, variable or option),
// the same as for a stimulus device that cannot be opened.
inline constexpr int ConsoleExitBadSetting = 1;

// The console's own options beyond --help and --version, each taken with one
// or two leading dashes as Qt takes its own: --settings, --ask, --observer ID,
// --session ID (also --observer=ID, --session=ID). The labels are checked
// with the other settings; Qt's own -session (session management) is not
// available, as the name is the session label's.
struct ConsoleOptions {
    bool listSettings = false;
    // --ask: the labels are asked for in a dialog, as at a launch from the
    // desktop's menu (whose entry gives it).
    bool ask = false;
    std::optional<std::string> observer;
    std::optional<std::string> session;
    // The positions in args of the arguments taken here, which Qt must not see.
    std::vector<std::size_t> taken;
};

extern const char* const ConsoleUsageLine;

// The console has no options of its own beyond --help and --version; the
// window toolkit's standard options (-platform NAME, -display NAME, -style
// NAME, ...) are left to the toolkit. Answers --help and --version on out, and
// refuses anything else on err with the usage line (status 1 when the answer
// could not be written, ConsoleExitUsage for a refusal). Returns the exit status
// when the program should end here, nothing when it should go on to start.
// Runs before the toolkit, so it needs no display. --version prints
// "chromamatch VERSION" and, under it, the licence's lines as given.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::string_view version,
    std::string_view licence, std::ostream& out, std::ostream& err, ConsoleOptions* options = nullptr);

// After the toolkit has taken its options out of argv: what is left is
// refused, e.g. -display on a platform other than X11. args excludes the
// program name.
std::optional<int> RefuseLeftoverArguments(const std::vector<std::string>& args, std::ostream& err);

}  // namespace chromamatch
