#include "system/LastLabels.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace chromamatch {

namespace {

constexpr const char* Subpath = "/chromamatch/last-labels";

int MakeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            return 0;
    }
}

}  // namespace

std::string LastLabelsPath(const std::function<const char*(const char*)>& environment)
{
    const auto value = [&](const char* name) {
        const char* text = environment(name);
        return std::string(text == nullptr ? "" : text);
    };
    if (const std::string state = value("XDG_STATE_HOME"); state.starts_with('/'))
        return state + Subpath;
    if (const std::string home = value("HOME"); !home.empty())
        return home + "/.local/state" + Subpath;
    return {};
}

RunLabels ReadLastLabels(const std::string& path)
{
    RunLabels labels;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("observer="))
            labels.observer = line.substr(9);
        else if (line.starts_with("session="))
            labels.session = line.substr(8);
    }
    return labels;
}

int SaveLastLabels(const std::string& path, const RunLabels& labels)
{
    if (path.empty())
        return ENOENT;
    if (const int error = MakeFolders(path.substr(0, path.rfind('/'))); error != 0)
        return error;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "observer=" << labels.observer << "\nsession=" << labels.session << '\n';
        out.flush();
        if (!out)
            return errno != 0 ? errno : EIO;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    return 0;
}

}  // namespace chromamatch
