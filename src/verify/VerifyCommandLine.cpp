/*
 * Reads chromamatch-verify's command line into VerifyOptions and builds spotread's arguments from
 * them. Each option name is paired with a taker that checks its value and writes it into the
 * options in place, so an option not given keeps the default already there. The parse returns an
 * exit status when the program should stop at once (help, version, a refused argument) and nothing
 * when it should go on. SpotreadArguments then turns the instrument options into spotread's flags.
 */
#include "verify/VerifyCommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace chromamatch {

namespace {

constexpr char Usage[] =
    "Usage: chromamatch-verify [OPTION]...\n"
    "Measures the colours that the stimulus display shows with the lab's instrument through ArgyllCMS's\n"
    "spotread, and says whether the display shows the chromaticities the data claim.\n"
    "\n"
    "  --spotread PATH           the spotread program (spotread from PATH)\n"
    "  --display-type X          spotread -y: the instrument's display type\n"
    "  --correction FILE         spotread -X: a colorimeter correction (.ccmx or .ccss)\n"
    "  --port N                  spotread -c: the instrument's port\n"
    "  --colours FILE            a CSV of u, v (and Y, name) to measure instead of the standard set\n"
    "  --output DIR              where the outputs go (the working directory)\n"
    "  --settle S                seconds between a colour shown and its reading (1)\n"
    "  --repeats N               readings of the white for the repeatability (10)\n"
    "  --blocks N                shuffled blocks of all colours (3)\n"
    "  --white-every N           the white re-read after every N block readings (5)\n"
    "  --warm-up-limit S         seconds of warm-up at most (600)\n"
    "  --tolerance-uv T          chromaticity tolerance in u'v' (0.002)\n"
    "  --tolerance-luminance T   luminance tolerance, relative (0.05)\n"
    "  --retries N               misreads retried per reading (3)\n"
    "  --start-timeout S         seconds for spotread to offer its first reading (60)\n"
    "  --reading-timeout S       seconds for one reading (30)\n"
    "  --seed N                  the shuffle's seed (1)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 verified, 3 failed, 4 inconclusive, 5 no reading (instrument, spotread or display),\n"
    "2 bad arguments or settings, 1 an output could not be written.\n";

bool Real(const std::string& text, double& value)
{
    // from_chars takes no leading '+' or space, so such values are refused. The whole text must be
    // used, and "inf" or "nan", which it reads, are refused as not finite.
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool Whole(const std::string& text, long long& value)
{
    // Whole text only, so "3s" or "2.5" are refused; from_chars also refuses a value outside long
    // long.
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<int> ParseVerifyCommandLine(const std::vector<std::string>& arguments, const char* version,
    const char* licence, std::ostream& out, std::ostream& err, VerifyOptions& o)
{
    // Every refusal goes to err with a hint and gives VerifyExitUsage.
    auto refuse = [&](const std::string& why) {
        err << "chromamatch-verify: " << why << "\nTry 'chromamatch-verify --help'.\n";
        return VerifyExitUsage;
    };
    using Taker = std::function<bool(const std::string&)>;
    auto text = [](std::string& into) {
        // The value is stored even when empty, but an empty value refuses the command line.
        return Taker([&into](const std::string& v) {
            into = v;
            return !v.empty();
        });
    };
    // The least value is allowed itself: --settle 0 is accepted, while the timeouts pass 0.001, so
    // 0 is refused for them.
    auto seconds = [](double& into, double least) {
        return Taker([&into, least](const std::string& v) { return Real(v, into) && into >= least; });
    };
    auto fraction = [](double& into) {
        return Taker([&into](const std::string& v) { return Real(v, into) && into > 0; });
    };
    auto count = [](int& into, long long least) {
        return Taker([&into, least](const std::string& v) {
            long long n = 0;
            // The upper bound keeps the cast to int exact; on a refusal the field keeps its value.
            if (!Whole(v, n) || n < least || n > 100000)
                return false;
            into = static_cast<int>(n);
            return true;
        });
    };
    // The seed is read into a local and written to the options only after every argument is
    // accepted. The other takers write at once, so a refused line can leave earlier fields
    // changed.
    unsigned seed = o.plan.seed;
    const std::pair<const char*, Taker> takers[] = {
        {"--spotread", text(o.spotread)},
        {"--display-type", text(o.displayType)},
        {"--correction", text(o.correction)},
        {"--port", text(o.port)},
        {"--colours", text(o.colours)},
        {"--output", text(o.output)},
        {"--settle", seconds(o.plan.settleSeconds, 0)},
        {"--repeats", count(o.plan.repeats, 2)},
        {"--blocks", count(o.plan.blocks, 1)},
        {"--white-every", count(o.plan.whiteEvery, 0)},
        {"--warm-up-limit", seconds(o.plan.warmUpLimitSeconds, 0)},
        {"--tolerance-uv", fraction(o.tolerances.uv)},
        {"--tolerance-luminance", fraction(o.tolerances.luminance)},
        {"--retries", count(o.retries, 0)},
        {"--start-timeout", seconds(o.startTimeout, 0.001)},
        {"--reading-timeout", seconds(o.readingTimeout, 0.001)},
        {"--seed", Taker([&seed](const std::string& v) {
             long long n = 0;
             // Up to 4294967295, the largest 32-bit unsigned value.
             if (!Whole(v, n) || n < 0 || n > 4294967295LL)
                 return false;
             seed = static_cast<unsigned>(n);
             return true;
         })},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // --help and --version answer as soon as they are met: arguments before them have been
        // checked, later ones are not. The status is 0 unless the stream could not be written.
        if (a == "--help") {
            out << Usage;
            return out.flush() ? 0 : VerifyExitOutput;
        }
        if (a == "--version") {
            out << "chromamatch-verify " << version << "\n" << licence;
            return out.flush() ? 0 : VerifyExitOutput;
        }
        const Taker* taker = nullptr;
        // Names match exactly, so "--port=3" is unknown; an option given twice keeps its last
        // value.
        for (const auto& [name, take] : takers)
            if (a == name)
                taker = &take;
        if (!taker)
            return refuse("unknown argument \"" + a + "\"");
        if (i + 1 >= arguments.size())
            return refuse(a + " needs a value");
        // The next argument is always the value, even when it starts with "--", and i moves past
        // it.
        if (!(*taker)(arguments[++i]))
            return refuse(a + " " + arguments[i] + ": not a valid value");
    }
    o.plan.seed = seed;
    return std::nullopt;
}

// Empty options are left out; each one given adds its flag and value as two arguments after the
// fixed three. With only port 2, the list is -v -e -u -c 2.
std::vector<std::string> SpotreadArguments(const VerifyOptions& o)
{
    // -e: emissive, absolute (cd/m2); -u: Y u'v' beside XYZ (our figures
    // are computed from XYZ all the same); -v: the instrument's name, serial
    // number and firmware. Never -O: it opens the instrument afresh for each
    // reading, and some instruments calibrate then instead of reading.
    std::vector<std::string> arguments{"-v", "-e", "-u"};
    if (!o.displayType.empty())
        arguments.insert(arguments.end(), {"-y", o.displayType});
    if (!o.correction.empty())
        arguments.insert(arguments.end(), {"-X", o.correction});
    if (!o.port.empty())
        arguments.insert(arguments.end(), {"-c", o.port});
    return arguments;
}

}  // namespace chromamatch
