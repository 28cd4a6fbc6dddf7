#include "console/StimulusStatusLine.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace chromamatch {

namespace {

// Dark red: readable on the window's light grey, and not one of the colours
// the labels use.
const QColor WarningColour(0xb0, 0x00, 0x00);
// Space between the set-up line and a warning below it, in pixels.
constexpr int WarningGap = 8;

QString Qs(const std::string& text) { return QString::fromStdString(text); }

// The video card's table and what is done about the profile's calibration
// curves; empty where there is nothing to say (no table, no curves).
QString DescribeVideoTable(const VideoLookupTableFacts& table)
{
    const QString curves =
        table.curvesInSoftware ? QStringLiteral(", calibration curves applied in software") : QString();
    if (table.state == "identity")
        return QStringLiteral("card table identity") + curves;
    if (table.state == "profile_curves")
        return QStringLiteral("card table already holds the profile's calibration curves");
    if (table.state == "other")
        return QStringLiteral("card table neither identity nor the profile's curves: taken as identity") + curves +
            QStringLiteral(", colours off by it");
    if (table.state == "unavailable")
        return QStringLiteral("no card gamma ramps: taken as identity") + curves;
    if (table.state == "none")
        return table.curvesInSoftware ? QStringLiteral("calibration curves applied in software") : QString();
    return QStringLiteral("card table unknown");
}

// A line of the set-up text block at the top left, which takes no pointer;
// a warning is dark red.
QLabel* AddSetUpLabel(QWidget& window, const QString& objectName, const QString& text, int top, bool warning)
{
    auto* label = new QLabel(text, &window);
    label->setObjectName(objectName);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWordWrap(true);
    label->setFixedWidth(StatusLineWidth);
    label->move(StatusLineLeft, top);
    if (warning) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, WarningColour);
        label->setPalette(palette);
    }
    label->adjustSize();
    label->show();
    return label;
}

}  // namespace

StimulusStatus DescribeStimulus(const StimulusOutputFacts& output, const ProfileFacts& profile,
    const VideoLookupTableFacts& videoTable, const EffectiveSettings& settings)
{
    StimulusStatus status;
    QString where;
    if (output.kind == "screen") {
        where = QStringLiteral("%1 %2×%3").arg(Qs(output.screenName)).arg(output.width).arg(output.height);
    } else if (output.kind == "preview") {
        where = QStringLiteral("PREVIEW on the control screen, no stimulus monitor");
        status.warning = true;
    } else {
        where = QStringLiteral("%1, not on a monitor").arg(Qs(output.kind));
        status.warning = true;
    }
    // The X visual's figure as it always was; one the window system did not
    // give says so.
    QString bits;
    if (output.bitsPerChannel > 0)
        bits = QStringLiteral(" · %1 bit").arg(output.bitsPerChannel) +
            (output.bitsSource == "assumed" ? QStringLiteral(" (assumed)") : QString());
    else if (output.bitsSource == "unknown")
        bits = QStringLiteral(" · bits unknown");
    const QString profileName =
        profile.path.empty() ? QStringLiteral("sRGB (built-in)") : QFileInfo(Qs(profile.path)).fileName();
    const QString dither =
        settings.StimulusDither() == Dither::Off ? QStringLiteral("no dither") : QStringLiteral("dither");
    status.text = QStringLiteral("Stimulus: %1%2 · %3 · %4 cd/m² · %5")
                      .arg(where, bits, profileName, Qs(settings.Get(Setting::StimulusWhite).value), dither);
    if (const QString table = DescribeVideoTable(videoTable); !table.isEmpty())
        status.text += QStringLiteral(" · ") + table;
    if (videoTable.state == "other")
        status.warning = true;
    return status;
}

QString DescribeRun(const EffectiveSettings& settings, const std::string& journalPath)
{
    const auto label = [](const std::string& given) { return given.empty() ? QStringLiteral("not given") : Qs(given); };
    const QString journal = journalPath.empty() ? QStringLiteral("not made") : QFileInfo(Qs(journalPath)).fileName();
    return QStringLiteral("Observer %1 · session %2 · journal %3")
        .arg(label(settings.Observer()), label(settings.Session()), journal);
}

QLabel* AddStimulusStatusLine(QWidget& window, const StimulusStatus& status)
{
    return AddSetUpLabel(window, QStringLiteral("StimulusStatus"), status.text, StatusLineTop, status.warning);
}

QLabel* AddSetUpWarning(QWidget& window, const QString& objectName, const QString& text)
{
    int top = StatusLineTop;
    for (const QLabel* above : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (above->x() == StatusLineLeft && above->y() >= StatusLineTop && above->isVisible())
            top = std::max(top, above->geometry().bottom() + WarningGap);
    return AddSetUpLabel(window, objectName, text, top, true);
}

}  // namespace chromamatch
