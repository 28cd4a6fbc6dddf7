#include "console/OneCopy.h"

#include <algorithm>
#include <string>

namespace chromamatch {

namespace {

std::string Runner(long holder)
{
    return holder > 0 ? "another copy of chromamatch (process " + std::to_string(holder) + ")"
                      : "another copy of chromamatch (its process id not yet written)";
}

std::string FileNamePart(std::string text)
{
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

}  // namespace

std::string StimulusLockName(const std::string& display, const std::string& screen)
{
    std::string host = display;
    if (const auto colon = host.rfind(':'); colon != std::string::npos)
        if (const auto dot = host.find('.', colon); dot != std::string::npos)
            host.erase(dot);
    return "chromamatch-display-" + FileNamePart(host) + "-screen-" + FileNamePart(screen) + ".lock";
}

std::string RuntimeFolder(const char* xdgRuntimeDir)
{
    if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] == '/')
        return xdgRuntimeDir;
    return "/tmp";
}

std::variant<CopyLocks, std::string> TakeCopyLocks(const CopyPlaces& places)
{
    CopyLocks locks;
    struct Place {
        std::string path;
        std::string holds;  // what the other copy holds, for the refusal
        std::string instead;  // what to do instead of ending it
    };
    std::vector<Place> wanted;
    if (!places.display.empty())
        wanted.push_back({places.runtimeFolder + "/" + StimulusLockName(places.display, places.screen),
            "showing its stimulus on screen " + places.screen + " of display " + places.display,
            "choose another stimulus screen (stimulus_screen)"});
    wanted.push_back({places.reportFolder + "/" + ReportFolderLockName,
        "writing its reports (data.txt, asvdata.txt) in " + places.reportFolder, "start this one in another folder"});
    for (const Place& place : wanted) {
        auto taken = InstanceLock::Take(place.path);
        if (auto* lock = std::get_if<InstanceLock>(&taken)) {
            locks.held.push_back(std::move(*lock));
            continue;
        }
        const LockRefusal& refusal = std::get<LockRefusal>(taken);
        if (!refusal.error.empty()) {
            locks.notTaken.push_back(refusal.error);
            continue;
        }
        return Runner(refusal.holder) + " is already " + place.holds + "; end it, or " + place.instead +
            ", before starting this one";
    }
    return locks;
}

}  // namespace chromamatch
