#include "system/LocaleRegionalSource.h"

#include <QLocale>
#include <QString>

#include <vector>

namespace chromamatch {

namespace {

// A pattern cut into fields (runs of one pattern letter) and literal text.
struct PatternPart {
    QChar letter;  // 0 for literal text
    int length = 0;  // run length of a field
    QString text;  // the field's letters, or the literal as written (quotes kept)
};

std::vector<PatternPart> SplitPattern(const QString& pattern, const QString& fieldLetters)
{
    std::vector<PatternPart> parts;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (fieldLetters.contains(c)) {
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            parts.push_back({c, static_cast<int>(end - i), pattern.mid(i, end - i)});
            i = end;
            continue;
        }
        qsizetype end = i;
        if (c == QLatin1Char('\'')) {
            // Quoted text up to the closing quote; '' inside stands for a quote.
            ++end;
            while (end < pattern.size()) {
                if (pattern[end] == QLatin1Char('\'')) {
                    if (end + 1 < pattern.size() && pattern[end + 1] == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        } else {
            ++end;
        }
        if (!parts.empty() && parts.back().letter.isNull())
            parts.back().text += pattern.mid(i, end - i);
        else
            parts.push_back({QChar(), 0, pattern.mid(i, end - i)});
        i = end;
    }
    return parts;
}

// Literal text without its quotes.
QString Unquoted(const QString& literal)
{
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] != QLatin1Char('\''))
            out += literal[i];
        else if (i + 1 < literal.size() && literal[i + 1] == QLatin1Char('\''))
            out += literal[++i];
    }
    return out;
}

// The short date pattern if it uses only numeric fields the report knows
// (d, dd, M, MM, yy, yyyy); a pattern with month or weekday names, such as the
// C locale's "d MMM yyyy", has no numeric equivalent and gives ISO 8601.
std::string ShortDatePattern(const QString& pattern)
{
    for (const PatternPart& part : SplitPattern(pattern, QStringLiteral("dMy"))) {
        if (part.letter.isNull())
            continue;
        const bool known = part.letter == QLatin1Char('y') ? (part.length == 2 || part.length == 4) : part.length <= 2;
        if (!known)
            return "yyyy-MM-dd";
    }
    return pattern.toStdString();
}

void ApplyTimePattern(const QString& pattern, RegionalSettings& settings)
{
    const std::vector<PatternPart> parts = SplitPattern(pattern, QStringLiteral("hHmsazAPpt"));
    int hourAt = -1;
    int designatorAt = -1;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const QChar letter = parts[i].letter;
        if (hourAt < 0 && (letter == QLatin1Char('h') || letter == QLatin1Char('H')))
            hourAt = i;
        if (designatorAt < 0 && (letter == QLatin1Char('a') || letter == QLatin1Char('A')))
            designatorAt = i;
    }
    if (hourAt < 0)
        return;
    const PatternPart& hour = parts[hourAt];
    settings.leadingZeroOnHours = hour.length >= 2;
    // "h" is a 12-hour clock only with a designator; "H" always counts to 23.
    settings.twelveHourClock = designatorAt >= 0 && hour.letter == QLatin1Char('h');
    settings.designatorBeforeTime = settings.twelveHourClock && designatorAt < hourAt;
    if (hourAt + 1 < static_cast<int>(parts.size()) && parts[hourAt + 1].letter.isNull()) {
        const QString separator = Unquoted(parts[hourAt + 1].text);
        if (!separator.isEmpty())
            settings.timeSeparator = separator.toStdString();
    }
}

}  // namespace

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale)
{
    RegionalSettings settings;
    const QString decimal = locale.decimalPoint();
    if (!decimal.isEmpty())
        settings.decimalSymbol = decimal.toStdString();
    settings.shortDateFormat = ShortDatePattern(locale.dateFormat(QLocale::ShortFormat));
    ApplyTimePattern(locale.timeFormat(QLocale::ShortFormat), settings);
    settings.amDesignator = locale.amText().toStdString();
    settings.pmDesignator = locale.pmText().toStdString();
    return settings;
}

RegionalSettings LocaleRegionalSource::Current() const { return RegionalSettingsFromLocale(QLocale::system()); }

}  // namespace chromamatch
