#include "plot/PlotInputs.h"

#include "filesystem/FileKind.h"
#include "report/QuotedText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace chromamatch {

namespace {

void AddFolder(const std::string& folder, bool recursive, std::vector<PlotInput>& found)
{
    std::vector<std::string> names;
    std::error_code ec;
    const auto add = [&](const std::filesystem::directory_entry& entry) {
        std::error_code kindError;
        if (entry.path().extension() == ".csv" && entry.is_regular_file(kindError))
            names.push_back(entry.path().string());
    };
    if (recursive) {
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            add(*it);
    } else
        for (auto it = std::filesystem::directory_iterator(folder, ec);
             !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
            add(*it);
    if (ec)
        throw PlotInputError("cannot read the folder " + Printable(folder) + ": " + ec.message());
    if (names.empty())
        throw PlotInputError(
            "no journal (*.csv) in the folder " + Printable(folder) + (recursive ? "" : "; --recursive looks deeper"));
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        found.push_back({std::move(name), true});
}

}  // namespace

std::vector<PlotInput> ExpandInputs(const std::vector<std::string>& inputs, bool recursive)
{
    std::vector<PlotInput> found;
    for (const std::string& input : inputs) {
        const FileKindOrError kind = KindOfFile(input);
        if (kind.error != 0)
            throw PlotInputError("cannot read " + Printable(input) + ": " + std::strerror(kind.error));
        if (kind.kind == FileKind::Missing)
            throw PlotInputError("no such input " + Printable(input));
        if (kind.kind == FileKind::Directory)
            AddFolder(input, recursive, found);
        else
            found.push_back({input, false});
    }
    return found;
}

}  // namespace chromamatch
