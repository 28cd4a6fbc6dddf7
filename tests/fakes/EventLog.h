#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace chromamatch {

// What the fakes of the world saw, in one ordered list shared by all of them,
// so a test can assert the order of label texts, tones, pointer moves, device
// calls, clock readings and reports within one event. Each entry is a short
// text: "Label1 Cursor Position: X=-1, Y=0", "Beep 1500/10",
// "SetCursorPos 256,0", "ShowStimulusColour", "OpenStimulusDevice",
// "ConfigureStimulusDevice", "UtcClock", "WriteReport asvdata.txt".
class EventLog {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const { return entries_; }
    const std::string& Last() const { return entries_.back(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    // The entries that begin with prefix, in order ("Beep", "Label", ...).
    std::vector<std::string> Only(std::string_view prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& e : entries_)
            if (e.starts_with(prefix))
                found.push_back(e);
        return found;
    }

private:
    std::vector<std::string> entries_;
};

inline std::string LabelEntry(int label, const std::string& text)
{
    return "Label" + std::to_string(label) + " " + text;
}
inline std::string BeepEntry(int hz, int ms) { return "Beep " + std::to_string(hz) + "/" + std::to_string(ms); }
inline std::string CursorEntry(int x, int y) { return "SetCursorPos " + std::to_string(x) + "," + std::to_string(y); }
inline std::string ReportEntry(const std::string& fileName) { return "WriteReport " + fileName; }

}  // namespace chromamatch
