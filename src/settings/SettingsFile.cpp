#include "settings/SettingsFile.h"

#include "settings/BadSetting.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <map>

namespace chromamatch {

namespace {

// QSettings parses the file but keeps no line numbers, and a refusal must
// name the line. So the file is scanned lightly once more, for the last line
// of each "key =" (QSettings, too, keeps the last of a repeated key) in its
// section; a key spelt with INI escapes (%xx) is not found and gets line 0.
std::map<std::string, int> KeyLines(const QString& path)
{
    std::map<std::string, int> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QString section;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section == QLatin1String("General"))
                section.clear();
            continue;
        }
        if (line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        lines[(section.isEmpty() ? key : section + u'/' + key).toStdString()] = number;
    }
    return lines;
}

}  // namespace

std::vector<SettingsFileEntry> ReadSettingsFile(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (!info.exists())
        return {};
    if (!info.isFile() || !info.isReadable())
        throw BadSetting(path + ": the settings file cannot be read (not a readable file)");

    QSettings settings(name, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw BadSetting(path + ": the settings file cannot be read: it is not in the INI form key = value");

    const std::map<std::string, int> lines = KeyLines(name);
    std::vector<SettingsFileEntry> entries;
    for (const QString& key : settings.allKeys()) {
        SettingsFileEntry entry;
        entry.key = key.toStdString();
        if (const auto found = lines.find(entry.key); found != lines.end())
            entry.line = found->second;
        const QVariant value = settings.value(key);
        if (value.typeId() == QMetaType::QStringList)
            throw BadSetting(FileLineKey(path, entry.line, entry.key) +
                " holds a list (a ',' outside double quotes); put the value in double quotes");
        entry.value = value.toString().toStdString();
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace chromamatch
