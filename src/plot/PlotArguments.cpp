#include "plot/PlotArguments.h"

#include "report/QuotedText.h"

#include <QFileInfo>
#include <QString>

#include <charconv>
#include <cmath>

namespace chromamatch {

namespace {

double PositiveNumber(const std::string& option, const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value) ||
        !(value > 0))
        throw PlotArgumentError(option + " needs a number above 0, not " + Quoted(text));
    return value;
}

// Print sizes: a journal's single column and its full text width.
constexpr double ColumnWidthMm = 85;
constexpr double PageWidthMm = 170;

// Beyond these a picture is no print: 1 m wide, 2400 dpi, 72 pt letters.
constexpr double MostMillimetres = 1000;
constexpr double MostDpi = 2400;
constexpr double MostPoints = 72;

double Bounded(const std::string& option, const std::string& text, double most)
{
    const double value = PositiveNumber(option, text);
    if (value > most)
        throw PlotArgumentError(
            option + " takes at most " + std::to_string(static_cast<int>(most)) + ", not " + Quoted(text));
    return value;
}

ColourBy Grouping(const std::string& option, const std::string& text)
{
    if (text == "preset")
        return ColourBy::Preset;
    if (text == "run")
        return ColourBy::Run;
    if (text == "observer")
        return ColourBy::Observer;
    throw PlotArgumentError(option + " takes preset, run or observer, not " + Quoted(text));
}

bool ProfileName(const std::string& name)
{
    const QString suffix = QFileInfo(QString::fromStdString(name)).suffix().toLower();
    return name == "srgb" || suffix == "icc" || suffix == "icm";
}

}  // namespace

bool PictureName(const std::string& name)
{
    const QString suffix = QFileInfo(QString::fromStdString(name)).suffix().toLower();
    return suffix == "png" || suffix == "svg" || suffix == "pdf";
}

PlotArguments ParsePlotArguments(const std::vector<std::string>& args)
{
    PlotArguments a;
    std::vector<std::string> positional;
    PrintSize print;
    bool printAsked = false;
    std::optional<bool> plain;
    bool noTitle = false;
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
        const auto printValue = [&](double most) {
            printAsked = true;
            return Bounded(name, value(), most);
        };
        if (name == "--starts" && !hasInline)
            a.options.showStartPoints = true;
        else if (name == "--full" && !hasInline)
            a.options.fullView = true;
        else if (name == "--recursive" && !hasInline)
            a.recursive = true;
        else if (name == "--plain" && !hasInline)
            plain = true;
        else if (name == "--no-title" && !hasInline)
            noTitle = true;
        else if (name == "--title")
            a.options.title = QString::fromStdString(value());
        else if (name == "--macadam")
            a.macadam = hasInline ? PositiveNumber("--macadam", inlineValue) : 1.0;
        else if (name == "--by")
            a.by = Grouping("--by", value());
        else if (name == "--facet")
            a.options.facet = Grouping("--facet", value());
        else if (name == "--size") {
            const std::string size = value();
            if (size == "column")
                print.widthMm = ColumnWidthMm;
            else if (size == "page")
                print.widthMm = PageWidthMm;
            else
                throw PlotArgumentError("--size takes column or page, not " + Quoted(size));
            printAsked = true;
        } else if (name == "--width")
            print.widthMm = printValue(MostMillimetres);
        else if (name == "--height")
            print.heightMm = printValue(MostMillimetres);
        else if (name == "--dpi")
            print.dpi = printValue(MostDpi);
        else if (name == "--font-size")
            print.fontPt = printValue(MostPoints);
        else if (name == "--line-width")
            print.linePt = printValue(MostPoints);
        else if (name == "--gamut") {
            // Alone, the profile the runs' records name; a profile follows
            // it only by its name, so an input is never taken for one.
            if (hasInline)
                a.gamutProfile = inlineValue;
            else if (i + 1 < args.size() && ProfileName(args[i + 1]))
                a.gamutProfile = args[++i];
            else
                a.gamutProfile = std::string();
        } else if (name == "--white")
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
    // Only a picture's name is taken for the picture, and only the last:
    // any other name is an input, which must then exist.
    if (!a.output && positional.size() > 1 && PictureName(positional.back())) {
        a.output = positional.back();
        positional.pop_back();
    }
    if (positional.empty())
        throw PlotArgumentError("expected REPORT, JOURNAL or FOLDER inputs and at most one OUTPUT");
    if (a.white && !(*a.white > StimulusLuminance))
        throw PlotArgumentError("--white must be above the stimulus luminance, 13 cd/m2");
    if (printAsked) {
        if (print.dpi * print.widthMm / 25.4 > 30000 || print.dpi * print.heightMm / 25.4 > 30000)
            throw PlotArgumentError("the picture would be over 30000 pixels on a side; lower --dpi or the size");
        a.options.print = print;
    }
    // A print has no grid and no shaded gamut, and no title unless given
    // (the caption is the journal's); the screen's picture keeps both.
    a.options.plainBackground = plain.value_or(printAsked);
    if (noTitle)
        a.options.title = QString();
    else if (!a.options.title && printAsked)
        a.options.title = QString();
    a.inputs = std::move(positional);
    return a;
}

}  // namespace chromamatch
