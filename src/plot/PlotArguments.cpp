#include "plot/PlotArguments.h"

#include "report/QuotedText.h"

#include <QFileInfo>
#include <QString>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace chromamatch {

namespace {

bool PictureName(const std::string& name)
{
    const QString suffix = QFileInfo(QString::fromStdString(name)).suffix().toLower();
    return suffix == "png" || suffix == "svg" || suffix == "pdf";
}

double PositiveNumber(const std::string& option, const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value) ||
        !(value > 0))
        throw PlotArgumentError(option + " needs a number above 0, not " + Quoted(text));
    return value;
}

}  // namespace

PlotArguments ParsePlotArguments(const std::vector<std::string>& args)
{
    PlotArguments a;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name value" and "--name=value" alike.
        std::string name = arg, inlineValue;
        bool hasInline = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            name = arg.substr(0, arg.find('='));
            inlineValue = arg.substr(arg.find('=') + 1);
            hasInline = true;
        }
        const auto value = [&]() -> std::string {
            if (hasInline)
                return inlineValue;
            if (i + 1 >= args.size())
                throw PlotArgumentError(Printable(name) + " needs a value");
            return args[++i];
        };
        if (name == "--starts" && !hasInline)
            a.options.showStartPoints = true;
        else if (name == "--full" && !hasInline)
            a.options.fullView = true;
        else if (name == "--macadam")
            a.macadam = hasInline ? PositiveNumber("--macadam", inlineValue) : 1.0;
        else if (name == "--by") {
            const std::string by = value();
            if (by == "preset")
                a.by = ColourBy::Preset;
            else if (by == "run")
                a.by = ColourBy::Run;
            else if (by == "observer")
                a.by = ColourBy::Observer;
            else
                throw PlotArgumentError("--by takes preset, run or observer, not " + Quoted(by));
        } else if (name == "--gamut")
            a.gamutProfile = value();
        else if (name == "--white")
            a.white = PositiveNumber("--white", value());
        else if (name == "--table")
            a.table = value();
        else if (name == "--output" || name == "-o")
            a.output = value();
        else if (arg.size() > 1 && arg[0] == '-')
            throw PlotArgumentError("unknown option " + Printable(arg));
        else
            positional.push_back(arg);
    }
    // The last of several names is the picture when named like one; and, as
    // in "chromamatch-plot REPORT OUTPUT", the second of two names when it
    // is no regular file (not there yet, or a device).
    std::error_code ec;
    if (!a.output && positional.size() > 1 &&
        (PictureName(positional.back()) ||
            (positional.size() == 2 && !std::filesystem::is_regular_file(positional.back(), ec)))) {
        a.output = positional.back();
        positional.pop_back();
    }
    if (positional.empty())
        throw PlotArgumentError("expected REPORT or JOURNAL inputs and at most one OUTPUT");
    if (a.gamutProfile && !(a.white > StimulusLuminance))
        throw PlotArgumentError("--white must be above the stimulus luminance, 13 cd/m2");
    a.inputs = std::move(positional);
    return a;
}

}  // namespace chromamatch
