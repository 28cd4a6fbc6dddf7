#pragma once

#include <string>
#include <vector>

namespace chromamatch {

// One key of a settings file as it is written there.
struct SettingsFileEntry {
    std::string key;  // as QSettings names it: "section/key" outside [General]
    std::string value;
    int line = 0;  // 1-based; 0 where the scan could not find it
};

// Reads a settings file in Qt's INI format (QSettings::IniFormat): key = value
// lines, the keys at the top or under [General], ';' or '#' comments. A
// missing file has no entries. Throws BadSetting for a file that exists but
// cannot be read or parsed, and for a value that is a list (a ',' outside
// double quotes).
std::vector<SettingsFileEntry> ReadSettingsFile(const std::string& path);

}  // namespace chromamatch
